/*
 * Implements a one-shot result whose continuations are stored while it is pending and posted
 * through dispatch_ once it ends. Each continuation gets its own follow-up task, so calls can be
 * chained.
 */
#include "services/ServiceTask.h"

ServiceTaskPtr ServiceTask::Pending(MainThreadDispatch dispatch) {
    return std::make_shared<ServiceTask>(std::move(dispatch));
}

ServiceTaskPtr ServiceTask::Done(MainThreadDispatch dispatch, Status status) {
    auto task = Pending(std::move(dispatch));
    task->Finish(status);
    return task;
}

ServiceTask::Status ServiceTask::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

ServiceTaskPtr ServiceTask::ContinueWithOnMainThread(Continuation fn) {
    auto next = Pending(dispatch_);
    {
        // Checking the status and storing the continuation share one lock with Finish's swap, so a
        // continuation is either taken by that swap or posted below, never lost or run twice.
        std::lock_guard lock(mutex_);
        if (status_ == Status::Pending) {
            continuations_.emplace_back(std::move(fn), next);
            return next;
        }
    }
    Post(std::move(fn), next);
    return next;
}

void ServiceTask::Finish(Status status) {
    if (status == Status::Pending) return;
    std::vector<std::pair<Continuation, ServiceTaskPtr>> ready;
    {
        std::lock_guard lock(mutex_);
        if (status_ != Status::Pending) return;
        status_ = status;
        ready.swap(continuations_);
    }
    for (auto& [fn, next] : ready) Post(std::move(fn), next);
}

void ServiceTask::Post(Continuation fn, ServiceTaskPtr next) {
    ServiceTaskPtr self = shared_from_this();
    dispatch_([self, fn = std::move(fn), next] {
        if (fn) fn(self);
        // The follow-up completes even when this task faulted or was cancelled; fn has to look at
        // the status of the task it is given.
        next->Finish(Status::Completed);
    });
}
