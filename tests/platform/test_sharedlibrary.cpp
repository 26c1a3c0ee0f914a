// SPDX-License-Identifier: MIT
// SharedLibrary: a table bound from a real library, the reasons given when the library or one
// of its functions is missing, and one binding for callers racing on the first use.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/sharedlibrary.h"

namespace {

struct StringFunctions {
    decltype(&::strlen) length;
    decltype(&::strcspn) span;
};

bool bindString(SymbolBinder& bind, StringFunctions& f)
{
    return bind(f.length, "strlen") && bind(f.span, "strcspn");
}

TEST(SharedLibraryTest, BindsTheTableOnce)
{
    SharedLibrary<StringFunctions> libc("libc.so.6", bindString);
    const StringFunctions* f = libc.functions();
    ASSERT_NE(f, nullptr) << libc.error();
    EXPECT_EQ(f->length("virgule"), 7u);
    EXPECT_EQ(f->span("12,5", ","), 2u);
    EXPECT_EQ(libc.functions(), f);
    EXPECT_TRUE(libc.error().empty());
}

TEST(SharedLibraryTest, MissingLibraryGivesNoTable)
{
    SharedLibrary<StringFunctions> absent("libvelmo-absent.so.0", bindString);
    EXPECT_EQ(absent.functions(), nullptr);
    EXPECT_EQ(absent.functions(), nullptr) << "a second call opens nothing either";
    EXPECT_NE(absent.error().find("libvelmo-absent.so.0"), std::string::npos) << absent.error();
    EXPECT_NE(absent.error().find("No such file"), std::string::npos) << absent.error();
}

// One function missing spoils the whole table, even after others were bound.
struct PartlyMissingFunctions {
    decltype(&::strlen) length;
    decltype(&::strlen) absent;
};

TEST(SharedLibraryTest, MissingFunctionGivesNoTable)
{
    SharedLibrary<PartlyMissingFunctions> libc("libc.so.6", [](SymbolBinder& bind, PartlyMissingFunctions& f) {
        return bind(f.length, "strlen") && bind(f.absent, "velmo_absent_function");
    });
    EXPECT_EQ(libc.functions(), nullptr);
    const std::string& error = libc.error();
    EXPECT_NE(error.find("libc.so.6"), std::string::npos) << error;
    EXPECT_NE(error.find("velmo_absent_function"), std::string::npos) << error;
    EXPECT_NE(error.find("undefined symbol"), std::string::npos) << error; // dlerror's words
}

std::atomic<int> bindings{0};

bool countedBind(SymbolBinder& bind, StringFunctions& f)
{
    ++bindings;
    return bindString(bind, f);
}

// The first use may come from any thread: every caller gets the one table, bound once.
TEST(SharedLibraryTest, RacingFirstUsesBindOnce)
{
    SharedLibrary<StringFunctions> libc("libc.so.6", countedBind);
    constexpr int kThreads = 8;
    std::vector<const StringFunctions*> seen(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&libc, &seen, i] { seen[std::size_t(i)] = libc.functions(); });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(bindings.load(), 1);
    ASSERT_NE(seen[0], nullptr);
    for (const StringFunctions* f : seen)
        EXPECT_EQ(f, seen[0]);
}

} // namespace
