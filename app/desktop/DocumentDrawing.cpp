/*
 * Shows a downloaded document as a local web page whose pictures a helper process draws. For a PDF
 * the constructor starts the helper (the program set by setHelperProgram, else this program with
 * the drawing argument), which writes page pictures into the folder and reports on its output a
 * line per finished page number, or "cut". read gathers those numbers into pages_. finish is
 * reached by the helper's end, a failed start, an over-long report, the bound's timer or the
 * destructor; it stops the timer, lets go of or kills the helper, writes index.html and calls done
 * at most once. A file that is no PDF skips the helper and finishes on the loop's next turn.
 */
#include "app/desktop/DocumentDrawing.h"

#include "app/desktop/PdfPages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace desktop {

namespace {

// Grey body with scrollbars hidden; each picture a block as wide as the view with 8px under it;
// notes as grey paragraphs.
const char* const kStyle =
    "body{margin:0;background:#e6e6e6}::-webkit-scrollbar{width:0;height:0}"
    "img{display:block;width:100%;margin:0 0 8px 0;background:#fff}"
    "p{margin:24px 16px;font:15px sans-serif;color:#555}";

// The helper's report is a few bytes a page; more is no report.
constexpr qsizetype kReportBytes = 64 * 1024;

// Empty until setHelperProgram is called, and then the constructor starts the running program
// itself.
QString& helperProgram() {
    static QString path;
    return path;
}

// Escaped, so a note's text cannot add markup to the page.
QString paragraph(const QString& text) { return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped()); }

// A file that cannot be opened is left as it was, without a report; finish still calls done with
// its path.
void writePage(const QString& path, const QString& body) {
    const QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
                                        "content=\"width=device-width\"><style>%1</style></head><body>%2</body></html>")
                             .arg(QString::fromLatin1(kStyle), body);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(html.toUtf8());
}

} // namespace

void DocumentDrawing::setHelperProgram(const QString& path) { helperProgram() = path; }

// Only exactly five arguments with the drawing argument first select this mode; anything else
// returns false and the program runs as usual.
bool DocumentDrawing::runHelper(int argc, char** argv, int& status) {
    if (argc != 5 || std::strcmp(argv[1], helperArgument) != 0) return false;
    QCoreApplication app(argc, argv);
    bool ok = false;
    // A WIDTH that is not a number, or lies outside 1..10000, gives status 2 without drawing;
    // otherwise the status is that of PdfPages::draw, which reports to stdout.
    const int width = QString::fromLocal8Bit(argv[4]).toInt(&ok);
    status = ok && width > 0 && width <= 10000
                 ? PdfPages::draw(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), width, stdout)
                 : 2;
    return true;
}

// timer_ and helper_ have no parent: this object lets go of them itself.
DocumentDrawing::DocumentDrawing(const QString& documentPath, const QString& folder, int widthPixels, Texts texts,
                                 Done done)
    : folder_(folder), texts_(std::move(texts)), done_(std::move(done)), timer_(new QTimer) {
    timer_->setSingleShot(true);
    QObject::connect(timer_, &QTimer::timeout, [this] { finish(); });
    if (!PdfPages::isPdf(documentPath)) {
        timer_->start(0); // told on Qt's loop, as a drawing is
        return;
    }
    helper_ = new QProcess;
    const QString program = helperProgram().isEmpty() ? QCoreApplication::applicationFilePath() : helperProgram();
    helper_->setProgram(program);
    helper_->setArguments({QString::fromLatin1(helperArgument), documentPath, folder, QString::number(widthPixels)});
    helper_->setStandardInputFile(QProcess::nullDevice());
    helper_->setStandardErrorFile(QProcess::nullDevice());
    // Runs in the child before the helper's program starts: the limit caps its address space, and
    // a zero core limit keeps a crash from writing a core file.
    helper_->setChildProcessModifier([] {
        const rlimit memory{static_cast<rlim_t>(memoryLimitBytes), static_cast<rlim_t>(memoryLimitBytes)};
        setrlimit(RLIMIT_AS, &memory);
        const rlimit core{0, 0};
        setrlimit(RLIMIT_CORE, &core);
        // Ends with the client, whose loop may end before it is killed.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    // Each chunk is taken as it comes; a report whose unfinished line grows past kReportBytes ends
    // the drawing.
    QObject::connect(helper_, &QProcess::readyReadStandardOutput, [this] {
        if (!read()) finish();
    });
    QObject::connect(helper_, &QProcess::finished, [this] { finish(); });
    // Only a failed start ends it here: a crash also brings finished, and a hang meets the bound.
    QObject::connect(helper_, &QProcess::errorOccurred, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) finish();
    });
    // The same single-shot timer, now ending the drawing after the 10 second bound.
    timer_->start(std::chrono::duration_cast<std::chrono::milliseconds>(bound));
    helper_->start();
}

// With done_ cleared first, finish only stops the helper and writes no page; the timer is cut off
// because its lambda holds this.
DocumentDrawing::~DocumentDrawing() {
    done_ = nullptr;
    finish();
    if (!timer_) return;
    QObject::disconnect(timer_, nullptr, nullptr, nullptr);
    timer_->deleteLater();
}

// Takes whole lines only and keeps the rest: "3\n5\n7" adds 3 and 5 and keeps "7" for the next
// chunk. A number not above the last one taken (repeated or out of order), or above 1000000, is
// dropped; lines that are neither are ignored.
bool DocumentDrawing::read() {
    if (!helper_) return false;
    received_ += helper_->readAllStandardOutput();
    qsizetype start = 0;
    for (qsizetype end = received_.indexOf('\n'); end >= 0; end = received_.indexOf('\n', start)) {
        const QByteArray line = received_.mid(start, end - start);
        start = end + 1;
        bool ok = false;
        const int page = line.toInt(&ok);
        const int last = pages_.empty() ? 0 : pages_.back();
        if (ok && page > last && page <= 1000000) pages_.push_back(page);
        else if (line == "cut") cut_ = true;
    }
    received_.remove(0, start);
    return received_.size() <= kReportBytes;
}

// helper_ is cleared before the helper is handled and done_ is moved out, so a second call does
// nothing more.
void DocumentDrawing::finish() {
    if (timer_) timer_->stop();
    if (helper_) {
        read();
        QProcess* helper = helper_;
        helper_ = nullptr;
        QObject::disconnect(helper, nullptr, nullptr, nullptr);
        // A helper stopped on its way shows the pages it drew before.
        const bool ended = helper->state() == QProcess::NotRunning && helper->exitStatus() == QProcess::NormalExit &&
                           helper->exitCode() == 0;
        if (!ended) cut_ = cut_ || !pages_.empty();
        // Killed, not waited for: it goes once its end is reaped on Qt's loop.
        if (helper->state() == QProcess::NotRunning) {
            helper->deleteLater();
        } else {
            QObject::connect(helper, &QProcess::finished, helper, &QObject::deleteLater);
            helper->kill();
        }
    }
    if (!done_) return;
    const Done done = std::move(done_);
    done_ = nullptr;
    QString body;
    const QDir dir(folder_);
    // Pictures by name relative to index.html: pages {1, 2} with cut_ give two pictures and the
    // cut note; no pages give the unreadable note alone.
    for (const int page : pages_) body += QStringLiteral("<img src=\"page-%1.png\" alt=\"%1\">").arg(page);
    if (body.isEmpty()) body = paragraph(texts_.unreadable);
    else if (cut_) body += paragraph(texts_.cut);
    const QString index = dir.filePath(QStringLiteral("index.html"));
    writePage(index, body);
    done(index);
}

} // namespace desktop
