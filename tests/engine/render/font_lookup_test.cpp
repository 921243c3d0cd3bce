// The font is looked for beside the art first (where an install puts its copy), then where the system
// keeps it; with neither, the error names both places. A host given an art folder draws with the
// font found there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/app_host/host.h"
#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/render/text_cache.h"

namespace {

namespace fs = std::filesystem;

class FontLookup : public ::testing::Test {
  protected:
    FontLookup() {
        fs::create_directories(assets_);
        system_ = engine::SystemFontPath();
        fontName_ = fs::path(system_).filename().string();
    }
    ~FontLookup() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Puts a copy of the system's font beside the test's art; returns where.
    std::string CopyBeside() {
        fs::create_directories(assets_ / "fonts");
        const fs::path copy = assets_ / "fonts" / fontName_;
        fs::copy_file(system_, copy);
        return copy.string();
    }

    fs::path dir_ = fs::temp_directory_path() /
                    ("chainpaw_font_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path assets_ = dir_ / "assets";
    std::string system_;
    std::string fontName_;
};

TEST_F(FontLookup, TheCopyBesideTheArtComesBeforeTheSystemsAndTheSystemsIsTheFallback) {
    ASSERT_TRUE(fs::is_regular_file(system_)) << "the system's font " << system_ << " is not installed";
    // Nothing beside the art: the system's copy.
    EXPECT_EQ(engine::FindFont(assets_.string()), system_);
    // No art folder at all: only the system's copy is looked for.
    EXPECT_EQ(engine::FontPlaces(""), std::vector<std::string>{system_});
    EXPECT_EQ(engine::FindFont(""), system_);
    const std::string beside = CopyBeside();
    EXPECT_EQ(engine::FontPlaces(assets_.string()), (std::vector<std::string>{beside, system_}));
    EXPECT_EQ(engine::FindFont(assets_.string()), beside);
    // Even when the system's copy is gone.
    EXPECT_EQ(engine::FindFont(assets_.string(), (dir_ / "gone" / fontName_).string()), beside);
}

TEST_F(FontLookup, NoFontAnywhereIsAnErrorNamingBothPlaces) {
    const std::string gone = (dir_ / "system" / fontName_).string();
    // A folder of the font's name is no font either.
    fs::create_directories(assets_ / "fonts" / fontName_);
    try {
        engine::FindFont(assets_.string(), gone);
        FAIL() << "a font was found where there is none";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find((assets_ / "fonts" / fontName_).string()), std::string::npos) << message;
        EXPECT_NE(message.find(gone), std::string::npos) << message;
    }
}

TEST_F(FontLookup, AHostGivenAnArtFolderDrawsWithTheFontBesideIt) {
    ASSERT_TRUE(fs::is_regular_file(system_)) << "the system's font " << system_ << " is not installed";
    const std::string beside = CopyBeside();
    engine::Engine eng;
    engine::HostSettings s;
    s.Width = 40;
    s.Height = 40;
    s.WithAudio = false;
    s.AssetsRoot = assets_.string();
    engine::HostModules host = engine::AddHeadlessHost(eng, s);
    EXPECT_EQ(host.Renderer->Text().FontPath(), beside);
    EXPECT_NE(host.Renderer->Text().Font(20), nullptr);
    EXPECT_EQ(host.Renderer->Sprites().Resolve("cells/blue.svg"), (assets_ / "cells/blue.svg").string());
}

}  // namespace
