#include <cstdlib>

#include "app/CZarvexApp.h"
#include "app/ProgramMain.h"
#include "app/reporting/FirstFrameReport.h"
#include "app/reporting/FrameDigestReport.h"
#include "view/CPSOView.h"

namespace {

// The program as shipped, with a view that says on standard output what it draws when the
// environment asks: start-up benchmarks wait for the first frame, and tests that drive the
// program from outside read every frame's digest. Nothing else differs.
class ReportingApp : public CZarvexApp {
protected:
    shell::ViewClass SwarmViewClass() const override
    {
        if (std::getenv(kFrameDigestReportVariable))
            return shell::PlatformViewClass<FrameDigestReport<CPSOView>>();
        if (std::getenv(kFirstFrameReportVariable))
            return shell::PlatformViewClass<FirstFrameReport<CPSOView>>();
        return CZarvexApp::SwarmViewClass();
    }
};

ReportingApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    return RunZarvex(theApp, argc, argv);
}
