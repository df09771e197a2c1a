/*
 * Ties each thread object to a platform thread and keeps a process-wide list of the living
 * objects. Construction enters the object in the list and destruction takes it out before joining
 * the thread. The platform thread starts in ThreadEntry, which prepares crash handling and then
 * calls the virtual Run.
 */
#include "engine/core/thread.h"

#include "platform/system/crash.h"

#include <algorithm>

namespace {
// Never freed: thread objects may outlive the normal static teardown order.
std::vector<cThread*>* g_threads = nullptr;

std::vector<cThread*>& Threads() {
    // Creating the list on first use also serves thread objects built before InitThreadList runs.
    if (!g_threads)
        g_threads = new std::vector<cThread*>();
    return *g_threads;
}
} // namespace

void InitThreadList() {
    Threads();
}

// The thread body keeps this address, so the object must stay where it was constructed.
cThread::cThread() : m_thread([this] { ThreadEntry(this); }) {
    auto& threads = Threads();
    if (std::find(threads.begin(), threads.end(), this) == threads.end())
        threads.push_back(this);
}

cThread::~cThread() {
    RemoveFromThreadList(this);
    m_thread.Stop();
}

void cThread::ThreadEntry(cThread* thread) {
    PrepareCrashStackForThread(); // a stack overflow on this thread is reported too
    thread->Run();
}

void cThread::Suspend() {
    m_thread.Suspend();
}
void cThread::Resume() {
    m_thread.Resume();
}
void cThread::Stop() {
    m_thread.Stop();
}

bool cThread::RemoveFromThreadList(cThread* thread) {
    auto& threads = Threads();
    const auto it = std::find(threads.begin(), threads.end(), thread);
    if (it == threads.end())
        return false;
    threads.erase(it);
    return true;
}

// This is the live list, not a copy: creating or destroying a thread object can invalidate
// iterators into it.
const std::vector<cThread*>& cThread::ThreadList() {
    return Threads();
}
