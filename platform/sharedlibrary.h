// SPDX-License-Identifier: MIT
// A shared library opened on first use, with a table of its functions resolved once.
#pragma once

#include <mutex>
#include <string>
#include <type_traits>

// Binds the function pointers of a table by name in an open library. The first name that
// is missing stops it and is kept, with the loader's reason, in error().
class SymbolBinder {
public:
    SymbolBinder(void* handle, const char* soname) noexcept : m_handle(handle), m_soname(soname) {}

    // Sets function to the library's symbol name; false when the library has none. The
    // pointer's type comes from the library's own header (decltype(&chm_open)), so a table
    // that disagrees with the header fails to compile.
    template <typename Function>
    bool operator()(Function& function, const char* name)
    {
        static_assert(std::is_function_v<std::remove_pointer_t<Function>>, "a table holds function pointers");
        void* address = lookup(name);
        if (address == nullptr)
            return false;
        function = reinterpret_cast<Function>(address);
        return true;
    }

    const std::string& error() const noexcept { return m_error; }

private:
    void* lookup(const char* name);

    void* m_handle;
    const char* m_soname;
    std::string m_error;
};

namespace sharedlibrary {

// The library soname opened with RTLD_NOW | RTLD_LOCAL, or nullptr with the reason in error.
void* open(const char* soname, std::string& error);
void close(void* handle) noexcept;
// Says once on standard error why a library cannot be used.
void report(const std::string& error) noexcept;

} // namespace sharedlibrary

// The functions of one library, a table of type Functions that bind fills in through a
// SymbolBinder. The library is opened by its SONAME on the first call of functions() and
// stays open for the life of the process, as a linked library would; a library that is
// missing or lacks a function gives no table at all. Safe to call from any thread; a
// process about to fork a child that uses the table calls functions() before it forks.
template <typename Functions>
class SharedLibrary {
public:
    using Bind = bool (*)(SymbolBinder&, Functions&);

    SharedLibrary(const char* soname, Bind bind) noexcept : m_soname(soname), m_bind(bind) {}
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The table, or nullptr when the library cannot be used (error() tells why).
    const Functions* functions()
    {
        std::call_once(m_once, [this] { load(); });
        return m_loaded ? &m_functions : nullptr;
    }

    // Which library or function is missing, and the loader's words; empty while usable.
    const std::string& error()
    {
        functions();
        return m_error;
    }

private:
    void load()
    {
        void* handle = sharedlibrary::open(m_soname, m_error);
        if (handle == nullptr)
            return sharedlibrary::report(m_error);
        SymbolBinder binder(handle, m_soname);
        if (!m_bind(binder, m_functions)) {
            m_error = binder.error();
            m_functions = Functions{};
            sharedlibrary::close(handle);
            return sharedlibrary::report(m_error);
        }
        m_loaded = true;
    }

    const char* m_soname;
    Bind m_bind;
    std::once_flag m_once;
    bool m_loaded = false;
    Functions m_functions{};
    std::string m_error;
};
