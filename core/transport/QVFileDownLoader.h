#pragma once

#include "platform/net/HttpSession.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Downloads one document at a time (a loan's project files and agreements)
// into the caches folder, as "agreement.<extension>", over the system's
// certificate authorities (QVHttpsConfigure::defaultSecurityPolicy).
//
// - Only http and https addresses are fetched, redirects included.
// - The body goes to a temporary file next to the destination, which is
//   renamed over the destination once the whole body has arrived with a 2xx
//   status. A failed, cancelled or superseded download leaves no file of its
//   own behind, and an earlier complete document stays in place until then.
// - One download at a time: starting one cancels the running one, and the
//   superseded download's completion is never called (nor its progress).
// - qv_cancel calls the completion with an error of code `cancelled`.
// - Every download ends: a server that sends no byte for the idle bound
//   (60 s) ends it with `timeout`, and a document that grows past the size
//   bound (100 MiB) is refused as it passes it, with `tooLarge`.
//
// Progress is reported on the HTTP client's worker thread (never the main
// queue); the completion runs on the main queue. shareInstance() may be
// called from any thread; the other operations are main-queue only.
class QVFileDownLoader {
public:
    struct Error {
        enum class Code {
            cancelled,      // qv_cancel
            unsupportedUrl, // not an http or https address
            httpStatus,     // the server answered, but not with a 2xx status
            connection,     // no connection, a broken one, a refused redirect
            timeout,
            trust,          // the server's certificate or host name was refused
            file,           // the document could not be saved
            tooLarge,       // the document is larger than the size bound
        };
        Code code = Code::connection;
        long httpStatus = 0; // the server's status, when one arrived
        std::string message; // what happened, for the log and the console
    };
    // Bytes received so far and the expected total (0 while unknown).
    using Progress = std::function<void(std::int64_t completed, std::int64_t total)>;
    // The saved document, or an empty path and the error.
    using Completion = std::function<void(const std::filesystem::path& file, const std::optional<Error>& error)>;

    // How long a download may go without a byte, and how large a document
    // may be.
    struct Bounds {
        std::chrono::milliseconds idle = std::chrono::seconds(60);
        std::size_t bytes = std::size_t(100) << 20;
    };

    // The process's downloader, made on first use.
    static std::shared_ptr<QVFileDownLoader> shareInstance();

    QVFileDownLoader();
    explicit QVFileDownLoader(Bounds bounds);
    ~QVFileDownLoader(); // cancels a running download; its completion is not called
    QVFileDownLoader(const QVFileDownLoader&) = delete;
    QVFileDownLoader& operator=(const QVFileDownLoader&) = delete;

    // Downloads `url` to destinationFor(pathExtension). A URL that is not
    // http or https is refused: the completion gets `unsupportedUrl` (on the
    // main queue, later).
    void qv_startDownloaderWithUrl(const std::string& url, const std::string& pathExtension, Progress progress,
                                   Completion completion);
    // Ends the current download; its completion gets `cancelled` once its
    // temporary file is gone. Nothing happens without a current download.
    void qv_cancel();
    // Stops the current download's transfer; qv_resume starts it over (the
    // body is fetched again from its start).
    void qv_suspend();
    void qv_resume();

    // The caches folder + "agreement.<extension>"; an extension that is not
    // 1 to 10 ASCII letters or digits gives the fixed name "agreement".
    static std::filesystem::path destinationFor(const std::string& pathExtension);
    // The extension of the last path component of a file name
    // ("docs/loan.pdf" gives "pdf"), or "" when it has none.
    static std::string pathExtensionOf(const std::string& fileName);

private:
    struct Download;
    struct ProgressRelay;

    void launch(const std::shared_ptr<Download>& download);
    void finished(const std::shared_ptr<Download>& download, std::uint64_t attempt,
                  const std::filesystem::path& temporary, net::HttpResponse response);
    void supersede();

    Bounds bounds_;
    net::HttpSession session_;
    std::shared_ptr<Download> current_;
};
