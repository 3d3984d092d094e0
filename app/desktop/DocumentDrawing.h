#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <vector>

class QProcess;
class QTimer;

namespace desktop {

// A downloaded document shown as a web page: its pages drawn as pictures by
// a helper process (this program in its drawing mode, PdfPages), and a page
// in the same folder that shows them one under the other, as wide as the
// view. The helper runs with a memory limit of its own and is killed when
// the drawing passes its bound, and when this object goes (the document is
// replaced or its screen closes); nothing waits for it. A file that is no
// PDF, or one that is not drawn in time, gets a page with the unreadable
// text; the pages drawn before a bound are shown, with a note.
class DocumentDrawing {
public:
    struct Texts {
        QString unreadable;
        QString cut; // under pages left out at a bound
    };
    // Called once, on Qt's loop, with the path of the page to show.
    using Done = std::function<void(const QString& page)>;

    // The helper's argument: "<program> --draw-document PDF FOLDER WIDTH".
    static constexpr const char* helperArgument = "--draw-document";
    // The drawing's bound, and the helper's address space.
    static constexpr std::chrono::seconds bound{10};
    static constexpr long long memoryLimitBytes = 3LL * 1024 * 1024 * 1024;

    // The program started as the helper: this program unless told.
    static void setHelperProgram(const QString& path);
    // The drawing mode of the program: true when `argv` asks for it, with
    // `status` the exit status.
    static bool runHelper(int argc, char** argv, int& status);

    DocumentDrawing(const QString& documentPath, const QString& folder, int widthPixels, Texts texts, Done done);
    ~DocumentDrawing();
    DocumentDrawing(const DocumentDrawing&) = delete;
    DocumentDrawing& operator=(const DocumentDrawing&) = delete;

private:
    // Takes the helper's report so far; false when it is no report.
    bool read();
    // Ends the drawing (killing the helper when it still runs) and shows
    // what it drew.
    void finish();

    QString folder_;
    Texts texts_;
    Done done_;
    QPointer<QProcess> helper_;
    QPointer<QTimer> timer_;
    QByteArray received_;
    std::vector<int> pages_; // the pages whose pictures the helper finished, in order
    bool cut_ = false;
};

} // namespace desktop
