/*
 * Carries work to a worker pool and brings its completion back through the event loop. start()
 * calls beginWork(), and its pool task ends with finishWork(). Cancelling only sets a flag, read
 * before the work and again before the completion.
 */
#include "platform/core/JobRunner.h"

namespace platform {

namespace {
void cancelAll(std::vector<std::weak_ptr<JobRunner::Job>>& jobs) {
    for (auto& weak : jobs) {
        if (auto job = weak.lock()) job->cancel();
    }
    jobs.clear();
}

void forgetEnded(std::vector<std::weak_ptr<JobRunner::Job>>& jobs) {
    // Without this pruning at each new job, the list would grow for as long as its owner lives.
    std::erase_if(jobs, [](const auto& weak) { return weak.expired(); });
}
}  // namespace

void JobRunner::Job::post(std::function<void()> fn) {
    loop_.post([self = shared_from_this(), fn = std::move(fn)] {
        if (!self->cancelled()) fn();
    });
}

JobRunner::JobRunner(EventLoop& loop, int networkThreads) : loop_(loop), network_(networkThreads) {}

JobRunner::~JobRunner() { cancelAll(jobs_); }

std::shared_ptr<JobRunner::Job> JobRunner::start(Lane lane, Work work) {
    loop_.assertEventThread();
    auto job = std::make_shared<Job>(loop_);
    forgetEnded(jobs_);
    jobs_.push_back(job);
    EventLoop& loop = loop_;
    loop.beginWork();
    WorkerPool& pool = lane == Lane::Files ? files_ : network_;
    pool.submit([&loop, job, work = std::move(work)] {
        std::function<void()> completion;
        // A job cancelled while queued skips its work but still goes on to finishWork(), so the
        // beginWork() above is still answered.
        if (!job->cancelled()) completion = work(*job);
        loop.finishWork([job, completion = std::move(completion)] {
            // Checked again because the job may be cancelled after its work returned but before
            // the event thread gets here.
            if (!job->cancelled() && completion) completion();
        });
    });
    return job;
}

std::shared_ptr<JobRunner::Job> JobRunner::complete(std::function<void()> completion) {
    loop_.assertEventThread();
    auto job = std::make_shared<Job>(loop_);
    forgetEnded(jobs_);
    jobs_.push_back(job);
    loop_.beginWork();
    loop_.finishWork([job, completion = std::move(completion)] {
        if (!job->cancelled() && completion) completion();
    });
    return job;
}

Handle JobRunner::cancelHandle(const std::shared_ptr<Job>& job) {
    // Weak, so a kept handle does not prolong the job; once the job is gone, cancelling does
    // nothing.
    std::weak_ptr<Job> weak = job;
    return Handle([weak] {
        if (auto j = weak.lock()) j->cancel();
    });
}

Handle JobRunner::run(Lane lane, Work work) { return cancelHandle(start(lane, std::move(work))); }

JobGroup::~JobGroup() { cancelAll(jobs_); }

Handle JobGroup::run(JobRunner::Lane lane, JobRunner::Work work) { return track(runner_.start(lane, std::move(work))); }

Handle JobGroup::complete(std::function<void()> completion) { return track(runner_.complete(std::move(completion))); }

Handle JobGroup::track(std::shared_ptr<JobRunner::Job> job) {
    forgetEnded(jobs_);
    jobs_.push_back(job);
    return JobRunner::cancelHandle(job);
}

}  // namespace platform
