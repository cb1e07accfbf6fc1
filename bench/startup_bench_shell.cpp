// Zarvex with the baselines' bare GL surface in place of the swarm view: everything the
// application shell does at start-up (settings, resources, the frame with its menu, toolbar
// and status bar), nothing of the scene. Between the bare window and Zarvex, it tells the
// shell's share of the start-up from the scene's.
#include <QWidget>

#include "app/CZarvexApp.h"
#include "app/shell/qt/QtTypes.h"
#include "startup_bench_glwindow.h"

namespace {

class BareView : public shell::HostedView, public platform::CommandTarget {
public:
    explicit BareView(QWidget* parent)
        : m_widget(QWidget::createWindowContainer(new startup_bench::GLWindow, parent))
    {
    }
    ~BareView() override { delete m_widget; }
    platform::CommandTarget& Target() override { return *this; }
    shell::NativeWindow Window() override { return shell::FromQt(m_widget); }

private:
    QWidget* m_widget;
};

class ShellOnlyApp : public CZarvexApp {
protected:
    shell::ViewClass SwarmViewClass() const override
    {
        return [](shell::NativeWindow parent) { return std::make_unique<BareView>(shell::ToQt(parent)); };
    }
};

ShellOnlyApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    return theApp.WinMain(argc, argv);
}
