#include "engine/core/decimal_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

// The browser build reads numbers with the C library: it must take and refuse exactly what
// from_chars (the desktop's reader) does, with the same value.
template <typename Floating>
void ExpectCLibraryReadsAsFromChars(const std::string& text) {
    Floating byFromChars = Floating(-7), byCLibrary = Floating(-7);
    const bool fromChars = ReadWholeDecimal(text, byFromChars);
    const bool cLibrary = ReadWholeDecimalWithCLibrary(text, byCLibrary);
    EXPECT_EQ(cLibrary, fromChars) << "'" << text << "'";
    if (fromChars && cLibrary) {
        if (std::isnan(byFromChars))
            EXPECT_TRUE(std::isnan(byCLibrary)) << "'" << text << "'";
        else
            EXPECT_EQ(byCLibrary, byFromChars) << "'" << text << "'";
    } else {
        EXPECT_EQ(byCLibrary, Floating(-7)) << "'" << text << "' changed the value it refused";
    }
}

TEST(DecimalText, TheCLibraryReaderTakesAndRefusesWhatFromCharsDoes) {
    const std::vector<std::string> texts = {
        "0", "1.5", "-0.25", "3", ".5", "5.", "1e3", "2.5E-3", "-1e-7", "0.1", "0.3333333333333333",
        "123456789.125", "1e40", "1e-50", "1e400", "inf", "-inf", "nan",
        // refused
        "", "+1", " 1", "1 ", "1,5", "0x10", "1e", "e5", "-", ".", "abc", "1.5f", "--1",
    };
    for (const std::string& t : texts) {
        ExpectCLibraryReadsAsFromChars<float>(t);
        ExpectCLibraryReadsAsFromChars<double>(t);
    }
}

}  // namespace
}  // namespace engine
