/*
 * Runs one download at a time: each start supersedes the current Download and launches a transfer
 * into a uniquely named temporary file beside the destination. When the transfer ends, finished()
 * uses the Download's state and attempt number to either discard the file, report a cancellation,
 * or rename it into place. The Download's state is shared by qv_cancel, qv_suspend, qv_resume and
 * supersede. Its attempt counter lets a resumed transfer ignore the end of the transfer it
 * replaced. Progress passes through a mutex-guarded ProgressRelay, because the worker thread calls
 * the handler while the main queue may clear it.
 */
#include "core/transport/QVFileDownLoader.h"

#include "core/transport/QVHttpsConfigure.h"
#include "platform/base/AppFolders.h"
#include "platform/base/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string_view>
#include <system_error>
#include <utility>

// The caller's progress handler, shared with the worker thread that reports
// progress. The main queue empties it when the download ends, so the handler
// (and whatever it holds) is released there and never called afterwards.
struct QVFileDownLoader::ProgressRelay {
    std::mutex mutex;
    Progress progress;
    std::uint64_t attempt = 0; // reports of any other transfer are dropped
};

// One requested download. The transfer's completion lambda holds it, so it stays alive after
// current_ lets go, until finished() has run for it.
struct QVFileDownLoader::Download {
    enum class State {
        running,
        suspended,  // no transfer; qv_resume starts one
        cancelling, // qv_cancel: reported as cancelled when the transfer ends
        superseded, // a newer download replaced it: nothing is reported
        done,
    };

    std::string url;
    std::filesystem::path destination;
    Completion completion;
    std::shared_ptr<ProgressRelay> relay = std::make_shared<ProgressRelay>();
    State state = State::running;
    std::uint64_t attempt = 0; // the transfer now running or last run
    // The session's id for the transfer. finished() sets it to 0 once the transfer's end has come,
    // and supersede and qv_cancel read 0 as no transfer left to wait for.
    net::HttpClient::TaskId task = 0;

    // Moves the handler out under the lock, so the handler and its captures are destroyed after
    // the lock is released. An attempt of 0 never matches a launched transfer (launch counts from
    // 1), so any report still in flight is dropped.
    void stopProgress() {
        Progress released;
        {
            std::lock_guard lock(relay->mutex);
            released = std::move(relay->progress);
            relay->progress = nullptr;
            relay->attempt = 0;
        }
    }

    // The handler is moved out and cleared before it is called, so it runs at most once, even if
    // it re-enters the downloader, for example by starting a new download.
    void deliver(const std::filesystem::path& file, const std::optional<Error>& error) {
        state = State::done;
        Completion handler = std::move(completion);
        completion = nullptr;
        if (handler) handler(file, error);
    }
};

namespace {

using Error = QVFileDownLoader::Error;

constexpr std::string_view fixedName = "agreement";
// destinationFor accepts 1 to this many characters: "pdf" passes, and an 11-character extension
// falls back to the fixed name.
constexpr std::size_t longestExtension = 10;

bool isAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Only the text's ASCII letters are lowered, so the prefix must already be lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool isFetchable(std::string_view url) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (startsWithIgnoringCase(url, scheme) && url.size() > scheme.size()) return true;
    }
    return false;
}

// A file next to the destination, so that the rename never crosses file
// systems; unique within the process.
std::filesystem::path temporaryFor(const std::filesystem::path& destination) {
    // Atomic, so concurrent callers get distinct numbers. A destination of agreement.pdf gives
    // agreement.pdf-1.part, then agreement.pdf-2.part.
    static std::atomic<std::uint64_t> next{1};
    std::filesystem::path path = destination;
    path += '-';
    path += std::to_string(next.fetch_add(1));
    path += ".part";
    return path;
}

// Errors are ignored, a missing file included, since the temporary file may never have been
// created.
void removeQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

Error makeError(Error::Code code, std::string message, long status = 0) {
    Error error;
    error.code = code;
    error.httpStatus = status;
    error.message = std::move(message);
    return error;
}

Error cancelledError() {
    return makeError(Error::Code::cancelled, "Download cancelled");
}

std::string withReason(std::string text, const std::string& reason) {
    if (!reason.empty()) text += " (" + reason + ")";
    return text;
}

// No transport error with a 2xx status means success. Otherwise the error kind is kept: a 404
// gives code httpStatus with httpStatus 404.
std::optional<Error> errorOf(const net::HttpResponse& response) {
    switch (response.error) {
    case net::HttpError::none:
        if (response.status >= 200 && response.status < 300) return std::nullopt;
        return makeError(Error::Code::httpStatus,
                         "Download failed: the server answered HTTP " + std::to_string(response.status),
                         response.status);
    case net::HttpError::cancelled:
        return cancelledError();
    case net::HttpError::timeout:
        return makeError(Error::Code::timeout, withReason("Download failed: the server did not answer in time",
                                                          response.errorText));
    case net::HttpError::trust:
        return makeError(Error::Code::trust, withReason("Download failed: the server's certificate is not trusted",
                                                        response.errorText));
    case net::HttpError::file:
        return makeError(Error::Code::file, withReason("Download failed: the document could not be written",
                                                       response.errorText));
    case net::HttpError::tooLarge:
        return makeError(Error::Code::tooLarge, "Download refused: the document is larger than the client takes");
    case net::HttpError::connection:
        break;
    }
    // A redirect that was not followed: to an address other than http or
    // https, to an unreachable server, or one of too many.
    const bool redirected = response.status >= 300 && response.status < 400;
    return makeError(Error::Code::connection,
                     withReason(redirected ? "Download failed: the server's redirect could not be followed"
                                           : "Download failed: the transfer did not complete",
                                response.errorText),
                     response.status);
}

} // namespace

// A function-local static, so it is built once, on the first call, even when several threads call
// at the same time.
std::shared_ptr<QVFileDownLoader> QVFileDownLoader::shareInstance() {
    static const auto instance = std::make_shared<QVFileDownLoader>();
    return instance;
}

QVFileDownLoader::QVFileDownLoader() : QVFileDownLoader(Bounds{}) {}

QVFileDownLoader::QVFileDownLoader(Bounds bounds)
    : bounds_(bounds), session_(QVHttpsConfigure::defaultSecurityPolicy()) {}

QVFileDownLoader::~QVFileDownLoader() {
    // The session cancels the transfer and drops its completion.
    if (current_) current_->stopProgress();
}

// "pdf" gives caches/agreement.pdf, while "p.df" fails the letter-or-digit check and gives
// caches/agreement.
std::filesystem::path QVFileDownLoader::destinationFor(const std::string& pathExtension) {
    const bool valid = !pathExtension.empty() && pathExtension.size() <= longestExtension &&
                       std::all_of(pathExtension.begin(), pathExtension.end(), isAsciiAlnum);
    std::string name(fixedName);
    if (valid) name += "." + pathExtension;
    return base::AppFolders::caches() / name;
}

// Only the part after the last slash is looked at: "a.b/c" gives "", ".bashrc" gives "bashrc", and
// a trailing dot gives "".
std::string QVFileDownLoader::pathExtensionOf(const std::string& fileName) {
    const auto slash = fileName.find_last_of('/');
    const std::string_view last =
        std::string_view(fileName).substr(slash == std::string::npos ? 0 : slash + 1);
    const auto dot = last.find_last_of('.');
    if (dot == std::string_view::npos) return {};
    return std::string(last.substr(dot + 1));
}

void QVFileDownLoader::qv_startDownloaderWithUrl(const std::string& url, const std::string& pathExtension,
                                                 Progress progress, Completion completion) {
    // Runs first, so even a refused URL silently ends the previous download.
    supersede();
    auto download = std::make_shared<Download>();
    download->url = url;
    download->destination = destinationFor(pathExtension);
    download->completion = std::move(completion);
    // A refused download never becomes current_. Its completion is posted rather than called, so
    // it always arrives later on the main queue.
    if (!isFetchable(url)) {
        download->state = Download::State::done;
        base::RunLoop::main().async([download] {
            download->deliver({}, makeError(Error::Code::unsupportedUrl,
                                            "Download refused: only http and https addresses are fetched"));
        });
        return;
    }
    download->relay->progress = std::move(progress);
    current_ = download;
    launch(download);
}

// Each launch raises attempt and publishes it to the relay under the lock, so the progress lambda
// drops reports from earlier transfers. A fresh temporary name keeps a relaunch apart from the
// file of the transfer it replaced.
void QVFileDownLoader::launch(const std::shared_ptr<Download>& download) {
    const std::uint64_t attempt = ++download->attempt;
    const std::filesystem::path temporary = temporaryFor(download->destination);
    std::shared_ptr<ProgressRelay> relay = download->relay;
    {
        std::lock_guard lock(relay->mutex);
        relay->attempt = attempt;
    }
    net::HttpRequest request;
    request.url = download->url;
    request.followRedirects = true;
    request.idleTimeout = bounds_.idle;
    request.maxBodyBytes = bounds_.bytes;
    // A relaunched suspended download returns to running here, so qv_suspend can stop it again.
    download->state = Download::State::running;
    download->task = session_.downloadTask(
        std::move(request), temporary,
        [relay, attempt](std::int64_t received, std::int64_t expected) {
            std::lock_guard lock(relay->mutex);
            if (relay->attempt == attempt && relay->progress) relay->progress(received, expected);
        },
        // The session drops the completion once it (and so this downloader) is gone.
        [this, download, attempt, temporary](net::HttpResponse response) {
            finished(download, attempt, temporary, std::move(response));
        });
}

void QVFileDownLoader::finished(const std::shared_ptr<Download>& download, std::uint64_t attempt,
                                const std::filesystem::path& temporary, net::HttpResponse response) {
    using State = Download::State;
    if (attempt != download->attempt) { // replaced by qv_resume's transfer
        removeQuietly(temporary);
        return;
    }
    // Cleared before the state checks, so that after a suspended transfer's end, supersede and
    // qv_cancel know nothing is left to wait for.
    download->task = 0;
    if (download->state == State::suspended) { // stopped by qv_suspend
        removeQuietly(temporary);
        return;
    }
    // A superseded download was already replaced in current_, so only the matching one is cleared.
    if (current_ == download) current_.reset();
    download->stopProgress();

    switch (download->state) {
    // supersede already cleared the completion, so these end silently and only the temporary file
    // is removed.
    case State::superseded:
    case State::done:
        removeQuietly(temporary);
        download->state = State::done;
        return;
    case State::cancelling:
        removeQuietly(temporary);
        download->deliver({}, cancelledError());
        return;
    // A suspended download never gets here; it returned above.
    case State::running:
    case State::suspended:
        break;
    }

    // After a 2xx body, the temporary file is renamed over the destination. If the rename fails,
    // the earlier document stays and the error has code file.
    std::optional<Error> error = errorOf(response);
    if (!error) {
        std::error_code ec;
        std::filesystem::rename(temporary, download->destination, ec);
        if (ec) error = makeError(Error::Code::file, "Download failed: the document could not be saved (" +
                                                         ec.message() + ")");
    }
    if (error) {
        removeQuietly(temporary);
        download->deliver({}, error);
    } else {
        download->deliver(download->destination, std::nullopt);
    }
}

// Unlike qv_cancel, this clears the completion, so the old download reports nothing. While a
// transfer is still to end (task not 0), the state stays superseded so that finished() deletes its
// temporary file.
void QVFileDownLoader::supersede() {
    std::shared_ptr<Download> download = std::move(current_);
    current_.reset();
    if (!download) return;
    download->stopProgress();
    download->completion = nullptr;
    // A suspended transfer was already cancelled by qv_suspend, so only a running one is cancelled
    // here.
    if (download->state == Download::State::running) session_.cancel(download->task);
    // Its transfer (even one stopped by qv_suspend) may still have to end.
    download->state = download->task != 0 ? Download::State::superseded : Download::State::done;
}

void QVFileDownLoader::qv_cancel() {
    std::shared_ptr<Download> download = std::move(current_);
    current_.reset();
    if (!download) return;
    download->stopProgress();
    if (download->state == Download::State::running) session_.cancel(download->task);
    if (download->task != 0) {
        // Reported once the transfer has ended and its temporary file is gone.
        download->state = Download::State::cancelling;
    } else {
        download->state = Download::State::done;
        // No transfer is left, for example a suspended one whose end has already come, so the
        // cancellation is posted to keep it asynchronous.
        base::RunLoop::main().async([download] { download->deliver({}, cancelledError()); });
    }
}

// Setting the relay's attempt to 0 drops progress from the transfer being cancelled, while the
// handler is kept for qv_resume's launch.
void QVFileDownLoader::qv_suspend() {
    if (!current_ || current_->state != Download::State::running) return;
    current_->state = Download::State::suspended;
    {
        std::lock_guard lock(current_->relay->mutex);
        current_->relay->attempt = 0;
    }
    session_.cancel(current_->task); // its end is still reported to finished()
}

// Starts the body over from the beginning. If the suspended transfer's end comes afterwards, its
// attempt no longer matches, so finished() only removes its file.
void QVFileDownLoader::qv_resume() {
    if (!current_ || current_->state != Download::State::suspended) return;
    launch(current_);
}
