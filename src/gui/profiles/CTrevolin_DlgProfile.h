#pragma once

#include "gui/skin/CBaseDialog.h"
#include "gui/skin/CPngButton.h"

#include "core/base/Prompts.h"
#include "core/base/SettingsStore.h"
#include "core/base/TextLookup.h"
#include "core/profiles/ProfileManager.h"
#include "core/profiles/UserFolder.h"

#include <QLabel>
#include <QTreeWidget>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace trevolin::gui {

// The profile manager: the keyboard's three profiles (tick the one to make
// active) and a list of profile files kept in the settings. It shows and
// passes on; the list's rules are the core model's.
class CTrevolin_DlgProfile final : public CBaseDialog {
    Q_OBJECT

public:
    struct Window {
        // The keyboard's active profile as last known; -1 when unknown.
        std::function<int()> activeProfile;
        // Switches the keyboard (asking first about changes not applied);
        // false when refused.
        std::function<bool(int profile)> selectProfile;
        std::function<void()> openHelp;
    };

    CTrevolin_DlgProfile(QString iniPath, const base::TextLookup& texts, base::Prompts& prompts,
                         base::SettingsStore& settings, profiles::UserFolder folder, Window window,
                         QWidget* parent = nullptr);
    ~CTrevolin_DlgProfile() override;

    // Shows the dialog without waiting (tests); false when its skin cannot
    // be used (told).
    bool Show();
    // Shows it, modal to the window, and returns at once.
    void Open();
    void Relabel();

    // Any thread: whether the dialog is open, and whether Apply has work.
    // The keyboard thread asks through the shared state, which outlives
    // the dialog: a switch still running when the dialog goes reads "closed".
    struct OpenState {
        std::atomic<bool> open{false};
        std::atomic<bool> modified{false};
    };
    std::shared_ptr<const OpenState> SharedState() const { return state_; }
    bool IsOpen() const { return state_->open.load(); }
    bool Modified() const { return state_->modified.load(); }
    // A switch made elsewhere while the dialog is open (window thread).
    void FollowSwitch(int profile);

    // For tests: the list, a button by its skin key, the next file Add or
    // Load takes instead of asking.
    QTreeWidget* List() const { return list_; }
    CPngButton* Button(const std::string& skinKey) const;
    void SetNextFile(QString path) { nextFile_ = std::move(path); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void Fill();
    void Showing(std::optional<size_t> select);
    // Sets the keyboard rows' ticks to the model's, keeping every item.
    void ShowTicks();
    // Asks for a profile file (a new one to write, or one to read) without
    // waiting; `then` runs with the name once the file dialog has closed.
    void AskFile(bool save, std::function<void(const QString& path)> then);
    void OnAdd();
    void OnLoad();
    void OnDelete();
    bool OnApply();
    void SetModified(bool modified);
    void Tell(std::string_view key, const std::string& fallback);

    const base::TextLookup& texts_;
    base::Prompts& prompts_;
    base::SettingsStore& settings_;
    profiles::UserFolder folder_;
    Window window_;
    std::optional<profiles::ProfileManagerModel> model_;
    std::map<std::string, CPngButton*> buttons_;
    QTreeWidget* list_ = nullptr;
    QLabel* title_ = nullptr;
    std::shared_ptr<OpenState> state_ = std::make_shared<OpenState>();
    bool filling_ = false;
    QString nextFile_;
};

}  // namespace trevolin::gui
