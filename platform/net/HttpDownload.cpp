// Downloads: the body goes to "<dest>.part" and is renamed over dest only once a
// 2xx answer has arrived whole, so dest is always either the old file or the new one.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/JobProgress.h"
#include "platform/core/PosixIo.h"
#include "platform/net/CurlTransfer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// A download may take long, so it has no overall time limit; it fails when nothing arrives for this long.
constexpr long kDownloadStallTimeoutMs = 30'000;
constexpr mode_t kDownloadedFileMode = 0644;

bool isSuccess(int status) { return status >= 200 && status < 300; }

// Streams the body of a transfer into the part file, and publishes or removes it.
class PartFile {
public:
    explicit PartFile(fs::path dest) : dest_(std::move(dest)), part_(dest_.string() + ".part") {}
    ~PartFile() { discard(); }

    bool open(std::string& error) {
        // O_NOFOLLOW: a link planted at the part name is not written through.
        fd_ = ::open(part_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kDownloadedFileMode);
        if (fd_ < 0) error = "cannot create " + part_.string() + ": " + std::strerror(errno);
        return fd_ >= 0;
    }
    bool write(const char* data, size_t size) {
        if (!writeAll(fd_, data, size)) return false;
        bytes_ += size;
        return true;
    }
    std::uint64_t bytes() const { return bytes_; }

    bool publish(std::string& error) {
        if (::fsync(fd_) != 0 || ::close(fd_) != 0) {
            fd_ = -1;
            error = "cannot write " + part_.string() + ": " + std::strerror(errno);
            return false;
        }
        fd_ = -1;
        if (::rename(part_.c_str(), dest_.c_str()) != 0) {
            error = "cannot move the download to " + dest_.string() + ": " + std::strerror(errno);
            return false;
        }
        published_ = true;
        syncFolder(dest_.parent_path());
        return true;
    }

    // Removes the part file unless it was published; done before the result is posted, so
    // that whoever gets the result never sees a part file.
    void discard() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (!published_) ::unlink(part_.c_str());
        published_ = true;  // nothing of this transfer is left to remove
    }

private:
    fs::path dest_;
    fs::path part_;
    int fd_ = -1;
    std::uint64_t bytes_ = 0;
    bool published_ = false;
};

// The transfer into the part file, on a worker; the part file is gone before the result is posted.
DownloadResult downloadInto(JobRunner::Job& job, JobProgress& progress, const std::string& url, const fs::path& dest) {
    DownloadResult result;
    result.path = dest;
    PartFile part(dest);
    if (!part.open(result.errorMessage)) return result;
    CurlTransfer transfer({HttpMethod::Get, url, nullptr, nullptr, 0, kDownloadStallTimeoutMs, false},
                          job.cancelFlag());
    bool writeFailed = false;
    auto total = [&] { return static_cast<std::uint64_t>(std::max<std::int64_t>(0, transfer.contentLength())); };
    transfer.onBody = [&](const char* data, size_t size, int status) {
        if (!isSuccess(status)) return true;  // an error page is read and dropped, never saved
        if (!part.write(data, size)) return !(writeFailed = true);
        return true;
    };
    transfer.onTick = [&] {
        if (isSuccess(transfer.status())) progress.report(part.bytes(), total());
    };
    bool transferred = transfer.perform();
    result.status = transfer.status();
    result.bytes = part.bytes();
    const std::int64_t announced = transfer.contentLength();
    if (!transferred) {
        result.status = writeFailed ? result.status : 0;
        result.errorMessage = writeFailed ? "cannot write the download: " + std::string(std::strerror(errno))
                                          : transfer.errorMessage();
    } else if (!isSuccess(result.status)) {
        result.errorMessage = "the server answered " + std::to_string(result.status);
    } else if (announced >= 0 && static_cast<std::uint64_t>(announced) != part.bytes()) {
        result.errorMessage = "the download is incomplete";
    } else if (job.cancelled()) {
        result.errorMessage = "cancelled";
    } else if (part.publish(result.errorMessage)) {
        result.ok = true;
        progress.report(part.bytes(), announced >= 0 ? total() : part.bytes());
    }
    part.discard();
    return result;
}

}  // namespace

Handle HttpClient::download(std::string url, fs::path dest, ProgressFn onProgress, DownloadFn onDone) {
    if (!isHttpUrl(url) || dest.filename().empty()) {
        DownloadResult result;
        result.path = dest;
        result.errorMessage = !isHttpUrl(url) ? "only http and https addresses are allowed: " + url
                                              : "no file name to download to";
        return jobs_.complete([onDone = std::move(onDone), result] {
            if (onDone) onDone(result);
        });
    }
    return jobs_.run(JobRunner::Lane::Network, [url = std::move(url), dest = std::move(dest), onProgress = std::move(onProgress),
                                                onDone = std::move(onDone)](JobRunner::Job& job) {
        auto progress = JobProgress::make(job, onProgress);
        DownloadResult result = downloadInto(job, *progress, url, dest);
        return std::function<void()>([progress, onDone, result = std::move(result)] {
            if (result.ok) progress->deliverFinal();
            if (onDone) onDone(result);
        });
    });
}

}  // namespace platform
