#include "CStatusLight.h"

#include <QAccessibleWidget>

namespace trevolin::gui {

namespace {

// Text that names the light and its state: no actions, no focus.
class StatusLightAccessible final : public QAccessibleWidget {
public:
    explicit StatusLightAccessible(QWidget* light) : QAccessibleWidget(light, QAccessible::StaticText) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = false;
        state.focused = false;
        state.checkable = false;
        state.checked = false;
        state.pressed = false;
        return state;
    }
    QStringList actionNames() const override { return {}; }
    void doAction(const QString&) override {}
};

QAccessibleInterface* StatusLightFactory(const QString&, QObject* object)
{
    // Asked for each class of the object's chain, the most derived first.
    if (auto* light = qobject_cast<CStatusLight*>(object))
        return new StatusLightAccessible(light);
    return nullptr;
}

}  // namespace

CStatusLight::CStatusLight(QWidget* parent) : CPngButton(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(StatusLightFactory);
        return true;
    }();
    static_cast<void>(installed);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

}  // namespace trevolin::gui
