/*
 * Checks base::SharedLibrary against libc. resolve fills a typed function pointer by symbol name.
 * On failure it leaves the pointer null and puts the name of the missing library or symbol into
 * error().
 */
#include "platform/base/SharedLibrary.h"

#include <gtest/gtest.h>

namespace {

using Strlen = unsigned long (*)(const char*);

TEST(SharedLibraryTest, ResolvesAFunctionThatCanBeCalled) {
    base::SharedLibrary library("libc.so.6");
    ASSERT_TRUE(library.loaded()) << library.error();
    Strlen length = nullptr;
    ASSERT_TRUE(library.resolve(length, "strlen"));
    EXPECT_EQ(length("four"), 4u);
    EXPECT_TRUE(library.error().empty());
}

TEST(SharedLibraryTest, AMissingLibraryOrFunctionSaysWhich) {
    base::SharedLibrary missing("libno-such-library.so.9");
    EXPECT_FALSE(missing.loaded());
    EXPECT_NE(missing.error().find("libno-such-library.so.9"), std::string::npos) << missing.error();
    Strlen length = +[](const char*) -> unsigned long { return 0; }; // overwritten with null
    EXPECT_FALSE(missing.resolve(length, "strlen"));
    EXPECT_EQ(length, nullptr);

    base::SharedLibrary libc("libc.so.6");
    Strlen unknown = nullptr;
    EXPECT_FALSE(libc.resolve(unknown, "no_such_function_here"));
    EXPECT_EQ(unknown, nullptr);
    // The error text names the symbol that was not found.
    EXPECT_NE(libc.error().find("no_such_function_here"), std::string::npos) << libc.error();
}

} // namespace
