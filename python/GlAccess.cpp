#include "python/GlAccess.h"

#include <pybind11/pybind11.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace py = pybind11;

namespace {

// The process that started the GL thread; 0 until one did.
thread_local bool t_onGlThread = false;
std::atomic<pid_t> g_glProcess{0};

bool Forked()
{
    const pid_t started = g_glProcess.load();
    return started != 0 && started != getpid();
}

// The queue of the GL thread. Made once and never destroyed: the thread waits on it until the
// process ends, past the static destructors.
struct Queue {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
};

Queue& GlThread()
{
    static Queue* const queue = [] {
        g_glProcess = getpid();
        auto* q = new Queue;
        std::thread([q] {
            t_onGlThread = true;
            for (;;) {
                std::function<void()> task;
                {
                    std::unique_lock<std::mutex> lock(q->lock);
                    q->wake.wait(lock, [q] { return !q->tasks.empty(); });
                    task = std::move(q->tasks.front());
                    q->tasks.pop_front();
                }
                task();
            }
        }).detach();
        return q;
    }();
    return *queue;
}

void Post(std::function<void()> task)
{
    Queue& queue = GlThread();
    {
        const std::lock_guard<std::mutex> lock(queue.lock);
        queue.tasks.push_back(std::move(task));
    }
    queue.wake.notify_one();
}

}  // namespace

void OnGlThread(const std::function<void()>& task, const std::function<void()>& poll)
{
    if (Forked())
        throw std::runtime_error(
            "frames and films cannot be drawn in a process forked from one that drew: GL does "
            "not survive a fork; draw in the parent, or start the child with multiprocessing's "
            "'spawn' or 'forkserver' method");
    struct Done {
        std::mutex lock;
        std::condition_variable wake;
        bool finished = false;
        std::exception_ptr error;
    };
    const auto done = std::make_shared<Done>();
    py::gil_scoped_release released;
    Post([task, done] {
        std::exception_ptr error;
        try {
            task();
        } catch (...) {
            error = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(done->lock);
        done->error = error;
        done->finished = true;
        done->wake.notify_all();
    });
    std::unique_lock<std::mutex> lock(done->lock);
    while (!done->wake.wait_for(lock, std::chrono::milliseconds(50), [&] { return done->finished; })) {
        if (!poll)
            continue;
        lock.unlock();
        {
            py::gil_scoped_acquire held;
            poll();
        }
        lock.lock();
    }
    if (done->error)
        std::rethrow_exception(done->error);
}

void DestroyOnGlThread(std::shared_ptr<void> holder)
{
    if (!holder)
        return;
    if (Forked()) {
        // The parent's GL objects are the parent's: leaving them is all a child can do.
        new std::shared_ptr<void>(std::move(holder));
        return;
    }
    if (t_onGlThread) {
        // Let go of by Python code a film's progress runs here: destroyed after the film.
        Post([holder = std::move(holder)]() mutable { holder.reset(); });
        return;
    }
    // Waited for, so that nothing of it is still being destroyed when the process exits.
    try {
        OnGlThread([&holder] { holder.reset(); });
    } catch (...) {
        // A destructor's caller has nothing to do with an error; the GL thread reports none.
    }
}
