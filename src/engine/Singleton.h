#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace mirvo {

/// Ends every singleton, the youngest first. Afterwards the game can start afresh in the same process.
void destroySingletons();

namespace detail {
void onDestroySingletons(std::function<void()> destroy);
} // namespace detail

/// Base of a process-wide object that is created on first use and lives until `destroySingletons()`.
/// The first use must be on the main thread.
template <class T>
class Singleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T* getInstance() {
        if (!s_instance) {
            // Plain ownership, so that nothing is torn down in an arbitrary order when the process exits.
            s_instance = std::make_unique<T>().release();
            detail::onDestroySingletons([] {
                std::default_delete<T>()(s_instance);
                s_instance = nullptr;
            });
        }
        return s_instance;
    }

    /// The instance, or null when there is none. Destructors use this, so as not to revive what has ended.
    static T* existingInstance() { return s_instance; }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline T* s_instance = nullptr;
};

/// The socket through which early code reaches an interface that later code implements.
/// The application object connects the real implementations; a test may connect its own.
template <class Interface>
class Seam {
public:
    /// The implementation must outlive its use; pass null to disconnect it.
    static void connect(Interface* implementation) { s_implementation = implementation; }
    static bool isConnected() { return s_implementation != nullptr; }
    static Interface& get() { return *s_implementation; }

private:
    static inline Interface* s_implementation = nullptr;
};

} // namespace mirvo
