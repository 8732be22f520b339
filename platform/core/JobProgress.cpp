/*
 * Throttles a worker's progress numbers into posts on the event thread. report() stores the newest
 * pair and may post; deliver() reads whatever is stored when it runs, not what was reported at
 * posting.
 */
#include "platform/core/JobProgress.h"

namespace platform {

std::shared_ptr<JobProgress> JobProgress::make(JobRunner::Job& job, Fn onProgress) {
    return std::make_shared<JobProgress>(job.shared_from_this(), std::move(onProgress));
}

JobProgress::JobProgress(std::shared_ptr<JobRunner::Job> job, Fn onProgress)
    : job_(std::move(job)), onProgress_(std::move(onProgress)) {}

void JobProgress::report(std::uint64_t done, std::uint64_t total) {
    done_ = done;
    total_ = total;
    if (!onProgress_) return;
    auto now = std::chrono::steady_clock::now();
    // The interval is tested first: setting pending_ and then returning would leave no post to
    // clear it, blocking later reports.
    if (now - lastPost_ < kInterval || pending_.exchange(true)) return;
    lastPost_ = now;
    job_->post([self = shared_from_this()] {
        self->pending_ = false;
        self->deliver();
    });
}

void JobProgress::deliverFinal() {
    if (!delivered_ || deliveredDone_ != done_) deliver();
}

void JobProgress::deliver() {
    if (job_->cancelled() || !onProgress_) return;
    delivered_ = true;
    deliveredDone_ = done_;
    onProgress_(done_, total_);
}

}  // namespace platform
