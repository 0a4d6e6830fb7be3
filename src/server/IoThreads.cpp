#include "server/IoThreads.h"

namespace mirvo::server {

IoThreads::IoThreads(asio::io_context& loop, unsigned count) : m_loop(loop) {
    for (unsigned i = 0; i < count; ++i) {
        // Each loop is run by its one thread alone, so asio need not guard it against others.
        m_contexts.push_back(std::make_unique<asio::io_context>(1));
        m_guards.emplace_back(m_contexts.back()->get_executor());
    }
    for (const auto& context : m_contexts) {
        m_threads.emplace_back([context = context.get()] { context->run(); });
    }
}

IoThreads::~IoThreads() {
    stop();
}

asio::io_context& IoThreads::next() {
    if (!threaded()) {
        return m_loop;
    }
    asio::io_context& context = *m_contexts[m_next];
    m_next = (m_next + 1) % m_contexts.size();
    return context;
}

void IoThreads::stop() {
    if (m_threads.empty()) {
        return;
    }
    // Each loop stops once it has run what was handed to it before, whatever it still waits for.
    for (const auto& context : m_contexts) {
        asio::post(*context, [context = context.get()] { context->stop(); });
    }
    for (std::thread& thread : m_threads) {
        thread.join();
    }
    m_threads.clear();
    m_guards.clear();
}

} // namespace mirvo::server
