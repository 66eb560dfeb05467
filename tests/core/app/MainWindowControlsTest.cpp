// What the main window's controls that are not keys show and open.
#include "core/app/MainWindowControls.h"

#include "support/MapTextLookup.h"

#include <gtest/gtest.h>

namespace trevolin::app {
namespace {

skin::SkinIni SkinWithScreen(const std::string& lines)
{
    skin::SkinIni skin;
    skin.LoadText("/skin/Main.ini", "[SCREEN]\nMain=main_back.jpg\nLink=Help/index.html\n" + lines +
                                        "\n[BUTTONINFO]\nCONTROL_Network=1,2,28,28\n");
    return skin;
}

// A web button is shown for a web address the skin names, and for nothing
// else: a skin file never has the desktop start a program.
TEST(MainWindowControlsTest, WebButtonsOpenOnlyTheWebAddressesTheSkinNames)
{
    struct Case {
        std::string value;
        std::string opened;  // "" when the button stays hidden
    };
    const Case cases[] = {
        {"https://example.org/", "https://example.org/"},
        {"  http://example.org/keyboards  ", "http://example.org/keyboards"},
        {"HTTPS://example.org", "HTTPS://example.org"},
        {"", ""},
        {"   ", ""},
        {"example.org", ""},
        {"https://", ""},
        {"file:///usr/bin/xterm", ""},
        {"javascript:alert(1)", ""},
        {"/usr/bin/xterm", ""},
        {"https://example.org/a b", ""},
        {"ftp://example.org/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.value + "]");
        const auto links = WebLinks(SkinWithScreen("SocialPage=" + c.value));
        ASSERT_EQ(links.size(), c.opened.empty() ? 0u : 1u);
        if (!c.opened.empty()) {
            EXPECT_EQ(links[0].controlId, control::SocialPage);
            EXPECT_EQ(links[0].address, c.opened);
        }
    }
    const auto all = WebLinks(SkinWithScreen(
        "WebSite=https://example.org/\nSocialPage=https://social.example/maker\nMessagesPage=https://short.example/m"));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].controlId, control::WebSite);
    EXPECT_EQ(all[0].address, "https://example.org/");
    EXPECT_EQ(all[1].controlId, control::SocialPage);
    EXPECT_EQ(all[2].controlId, control::MessagesPage);
    EXPECT_EQ(all[2].address, "https://short.example/m");
    // The logo's link is not a web button.
    EXPECT_TRUE(WebLinks(SkinWithScreen("")).empty());
}

TEST(MainWindowControlsTest, ALinkNotOpenedIsToldInTheLanguageOfTheFile)
{
    test::MapTextLookup german{{"MAIN_LINK_FAILED", "Kein Programm konnte %s öffnen."}};
    EXPECT_EQ(LinkNotOpenedText("https://example.org/", german), "Kein Programm konnte https://example.org/ öffnen.");
    // A file without the text: the English one.
    EXPECT_EQ(LinkNotOpenedText("https://example.org/", test::MapTextLookup{}),
              "No program to show web pages could open https://example.org/.");
}

TEST(MainWindowControlsTest, TheLockLightsSayWhetherTheyAreOn)
{
    test::MapTextLookup german{{"ACC_CAPS_LOCK", "Anzeige für Feststelltaste"},
                               {"ACC_BANK", "G-Tastenbank B"},
                               {"ACC_LIGHT_ON", "%s, an"},
                               {"ACC_LIGHT_OFF", "%s, aus"}};
    EXPECT_EQ(StatusLightName(control::LockCaps, false, german), "Anzeige für Feststelltaste, aus");
    EXPECT_EQ(StatusLightName(control::LockAb, true, german), "G-Tastenbank B, an");
    EXPECT_EQ(StatusLightName(control::LockNum, true, test::MapTextLookup{}), "Num Lock light, on");
    for (const uint32_t id : {control::LockCaps, control::LockNum, control::LockScroll, control::LockAb})
        EXPECT_TRUE(IsStatusLight(id)) << id;
    for (const uint32_t id : {control::FlipIndicator, control::LogoLink, control::Help})
        EXPECT_FALSE(IsStatusLight(id)) << id;
}

}  // namespace
}  // namespace trevolin::app
