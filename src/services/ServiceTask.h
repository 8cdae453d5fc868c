#pragma once
// The result of a service's asynchronous call: pending until the service ends
// it (from any thread) as completed, faulted or cancelled. Continuations run
// on the main thread, so game code never sees a service's worker thread.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "services/MainThreadDispatch.h"

class ServiceTask;
using ServiceTaskPtr = std::shared_ptr<ServiceTask>;

class ServiceTask : public std::enable_shared_from_this<ServiceTask> {
public:
    enum class Status { Pending, Completed, Faulted, Canceled };
    using Continuation = std::function<void(const ServiceTaskPtr&)>;

    explicit ServiceTask(MainThreadDispatch dispatch) : dispatch_(std::move(dispatch)) {}

    // --- Making tasks ------------------------------------------------------------------
    static ServiceTaskPtr Pending(MainThreadDispatch dispatch);
    // A task that has already ended with `status`.
    static ServiceTaskPtr Done(MainThreadDispatch dispatch, Status status);

    // --- State (any thread) ------------------------------------------------------------
    Status status() const;
    bool IsCompleted() const { return status() != Status::Pending; }
    bool IsFaulted() const { return status() == Status::Faulted; }
    bool IsCanceled() const { return status() == Status::Canceled; }

    // --- Continuations --------------------------------------------------------------------
    // Runs `fn` with this task on the main thread once it has ended (on a
    // coming frame even when it already has). The returned task completes
    // after `fn` ran.
    ServiceTaskPtr ContinueWithOnMainThread(Continuation fn);

    // --- Ending (the service's side) ------------------------------------------------------
    // Ends the task; a task ends once, later calls are ignored.
    void Finish(Status status);

private:
    void Post(Continuation fn, ServiceTaskPtr next);

    MainThreadDispatch dispatch_;
    mutable std::mutex mutex_;
    Status status_ = Status::Pending;
    std::vector<std::pair<Continuation, ServiceTaskPtr>> continuations_;
};
