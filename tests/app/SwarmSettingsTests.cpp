// Swarm > Settings: reading and judging the dialog's values, the values kept in the settings
// file, and the dialog itself over the running program.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "ProgramFixture.h"
#include "app/ResourceIds.h"
#include "app/SwarmSettings.h"
#include "app/SwarmSettingsStore.h"
#include "platform/qt/ViewWindow.h"
#include "swarm/SwarmMemory.h"
#include "view/Commands.h"

namespace {

// Checks swarm settings at three depths: texts judged in memory, texts kept in the settings file,
// and the dialog driven over a started program. The settings travel as an array of texts indexed
// by SwarmSetting. The strict reader turns that array into settings or into one problem naming a
// field, while the lenient reader of stored texts puts defaults in place of what it cannot use.
// The dialog tests start the program, arm a callback for the modal box, run the menu command, then
// compare the view, the program's settings and the file. kPlenty, 2^40 bytes, is the budget for
// cases where memory must not be the reason for a refusal.
constexpr std::uint64_t kPlenty = std::uint64_t{1} << 40;

// A swarm of every value changed, each to one that text gives back exactly.
SwarmSettings Chosen()
{
    SwarmSettings s;
    // Particles, targets, space and seed, in that order; the memory test below repeats the 50 and
    // 7 when it works out what fits.
    s.shape = {50, 7, 3.5f, 42};
    s.rules.inertia = 0.7;
    s.rules.cognitive = 1.5;
    s.rules.social = 1.25;
    s.rules.maxSpeed = 0.2;
    return s;
}

// Spoils one field of an otherwise default set, so a refusal can come from that field alone. The
// enum's value is the index: Space is 2, so its text lands in texts[2].
SwarmSettingTexts With(SwarmSetting setting, const char* text)
{
    SwarmSettingTexts texts = TextsOf(SwarmSettings());
    texts[static_cast<std::size_t>(setting)] = text;
    return texts;
}

// One row serves two tests: the reader's, which compares the problem it returns, and the dialog's,
// which types the text and looks at the label and the focus.
struct Refusal {
    // Both the field to spoil and the field the refusal must name.
    SwarmSetting setting;
    // Given to the reader exactly as written. An empty text has nothing to quote, so its message
    // stops at "needs a number" or "needs a whole number".
    const char* text;
    const char* message;
};

// Each bad value is named in the line the dialog shows, in the checks' words.
const Refusal kRefusals[] = {
    {SwarmSetting::Particles, "nan", "Particles needs a whole number, not 'nan'"},
    {SwarmSetting::Particles, "-1", "Particles must be at least 1, not -1"},
    {SwarmSetting::Targets, "3.5", "Targets needs a whole number, not '3.5'"},
    {SwarmSetting::Space, "0", "Space must be greater than 0, not 0"},
    {SwarmSetting::Space, "inf", "Space must be a finite number, not inf"},
    {SwarmSetting::Space, "NaN", "Space must be a finite number, not NaN"},
    {SwarmSetting::Seed, "", "Seed needs a whole number"},
    {SwarmSetting::Seed, "4294967296", "Seed 4294967296 is too large (at most 4294967295)"},
    {SwarmSetting::Inertia, "1.5", "Inertia must be from 0 to 1, not 1.5"},
    {SwarmSetting::Inertia, "-inf", "Inertia must be a finite number, not -inf"},
    {SwarmSetting::Cognitive, "-1", "Cognitive must be from 0 to 4, not -1"},
    {SwarmSetting::Social, "two", "Social needs a number, not 'two'"},
    {SwarmSetting::Social, "", "Social needs a number"},
    {SwarmSetting::MaxSpeed, "0", "Max speed must be greater than 0, not 0"},
    {SwarmSetting::MaxSpeed, "1e400", "Max speed 1e400 is out of range"},
    {SwarmSetting::MaxSpeed, "1000001", "Max speed must be at most 1000000, not 1000001"},
};

TEST(SwarmSettingsReading, RefusesEachValueItCannotUseByName)
{
    // The rows sit on the edges of the ranges: seed 4294967296 is one past the largest 32-bit
    // value, and 1000001 one past the greatest speed.
    for (const Refusal& c : kRefusals) {
        SCOPED_TRACE(c.text);
        const auto read = ReadSwarmSettings(With(c.setting, c.text), kPlenty);
        // get_if gives null when the reader accepted the text, so the assertion after it has to
        // come before the problem is used.
        const auto* problem = std::get_if<SwarmSettingsProblem>(&read);
        ASSERT_NE(problem, nullptr);
        EXPECT_EQ(problem->setting, c.setting);
        EXPECT_EQ(problem->message, c.message);
    }
}

TEST(SwarmSettingsReading, TakesGoodValuesAsTheirTextsSayAndASwarmThatFitsInMemory)
{
    const SwarmSettings chosen = Chosen();
    // A round trip: settings to texts and back must compare equal, which is why the chosen values
    // have to survive being written out.
    auto read = ReadSwarmSettings(TextsOf(chosen), kPlenty);
    ASSERT_TRUE(std::holds_alternative<SwarmSettings>(read));
    EXPECT_EQ(std::get<SwarmSettings>(read), chosen);

    // Spaces around a number are no fault; no speed limit is an empty field.
    SwarmSettingTexts texts = TextsOf(chosen);
    texts[0] = " 50\t";
    // Index 7 is the maximum speed, the one setting here that may be blank; an empty seed or
    // social factor is refused above.
    texts[7] = "";
    read = ReadSwarmSettings(texts, kPlenty);
    ASSERT_TRUE(std::holds_alternative<SwarmSettings>(read));
    EXPECT_EQ(std::get<SwarmSettings>(read).shape.particles, 50);
    EXPECT_EQ(std::get<SwarmSettings>(read).rules.maxSpeed, std::nullopt);
    // A whole number is written without a decimal part, though space is a floating-point value.
    EXPECT_EQ(TextsOf(SwarmSettings())[2], "2");
    EXPECT_EQ(TextsOf(SwarmSettings())[7], "");

    // The memory check is the swarm's: told of the particles, just past what fits.
    const std::uint64_t fits = EstimateSwarmBytes(50, 7);
    // The budget is inclusive: an estimate equal to it passes, and one byte less is refused.
    EXPECT_TRUE(std::holds_alternative<SwarmSettings>(ReadSwarmSettings(TextsOf(chosen), fits)));
    read = ReadSwarmSettings(TextsOf(chosen), fits - 1);
    ASSERT_TRUE(std::holds_alternative<SwarmSettingsProblem>(read));
    EXPECT_EQ(std::get<SwarmSettingsProblem>(read).setting, SwarmSetting::Particles);
    // The wording is taken from the swarm's own check, so the reader must pass that message on
    // unaltered.
    EXPECT_EQ(std::get<SwarmSettingsProblem>(read).message, *SwarmMemoryProblem(chosen.shape, fits - 1));
}

TEST(StoredSwarmSettings, EachDamagedValueGivesWayToItsDefaultAlone)
{
    const SwarmSettings chosen = Chosen();
    const SwarmSettingTexts good = TextsOf(chosen);
    const SwarmSettings defaults;
    // In index order, a text each field refuses: at index 4, for example, inertia 1.5 lies outside
    // 0 to 1.
    const char* damaged[kSwarmSettingCount] = {"abc", "0", "nan", "-5", "1.5", "", "inf", "0"};
    for (std::size_t i = 0; i < kSwarmSettingCount; ++i) {
        SCOPED_TRACE(i);
        // Stored texts are optional one by one, unlike the dialog's, so that a missing entry
        // differs from an empty one; hence the copy element by element.
        StoredSwarmSettingTexts stored;
        for (std::size_t j = 0; j < kSwarmSettingCount; ++j)
            stored[j] = good[j];
        stored[i] = damaged[i];
        SwarmSettings expected = chosen;
        SwarmSettingTexts texts = good;
        // The expected result comes from the strict reader, fed the default's text in the damaged
        // place. For i = 0 that is 200 particles with the other seven values as chosen.
        texts[i] = TextsOf(defaults)[i];
        expected = std::get<SwarmSettings>(ReadSwarmSettings(texts, kPlenty));
        EXPECT_EQ(StoredSwarmSettings(stored, kPlenty), expected);
        stored[i].reset();  // missing: its default too
        EXPECT_EQ(StoredSwarmSettings(stored, kPlenty), expected);
    }
    // With nothing stored at all, the result is the plain default swarm.
    EXPECT_EQ(StoredSwarmSettings({}, kPlenty), defaults);

    // Counts that each fit but not together: the default counts, the rest as kept.
    StoredSwarmSettingTexts stored;
    stored[0] = "1000000";
    stored[1] = "1000000";
    stored[3] = "9";
    // Room for a million particles with 30 targets, or for 200 particles with a million targets,
    // but not for both millions at once.
    const std::uint64_t budget = std::max(EstimateSwarmBytes(1000000, 30), EstimateSwarmBytes(200, 1000000));
    const SwarmSettings kept = StoredSwarmSettings(stored, budget);
    // Neither count is at fault alone, so both go back to their defaults together; the seed of 9
    // has no part in the memory and stays.
    EXPECT_EQ(kept.shape.particles, defaults.shape.particles);
    EXPECT_EQ(kept.shape.targets, defaults.shape.targets);
    EXPECT_EQ(kept.shape.seed, 9u);
}

// The program's settings file, as QSettings reads it.
QSettings ProgramSettings()
{
    // QSettings can be neither copied nor moved; returning the temporary directly works because
    // C++17 builds it in the caller's place.
    return QSettings(apptest::SettingsFile(), QSettings::IniFormat);
}

void StoreSwarm(const SwarmSettingTexts& texts)
{
    // The key names follow the order of the SwarmSetting indexes, so texts[2] is written as
    // Swarm/Space. A change in either order must be made in both.
    const char* entries[] = {"Particles", "Targets", "Space", "Seed", "Inertia", "Cognitive", "Social", "MaxSpeed"};
    // A local object, so its destructor writes the entries out before this returns and a program
    // started afterwards finds them in the file.
    QSettings settings = ProgramSettings();
    for (std::size_t i = 0; i < kSwarmSettingCount; ++i)
        settings.setValue(QStringLiteral("Swarm/") + entries[i], QString::fromStdString(texts[i]));
}

bool Playing(const CPSOView& view)
{
    // The cast gives null when the view has no window or one of another kind, and that counts as
    // not playing.
    const auto* window = dynamic_cast<const platform::qt::ViewWindow*>(view.GetWindow());
    return window && window->timers().running(CPSOView::kAnimationTimer);
}

// The swarm on show is the one a view made with these settings shows after its first reset.
void ExpectShowing(const CPSOView& view, const SwarmSettings& s)
{
    // The plain fields are compared first, then the contents against a swarm built here from the
    // same seed, which must lay out the same targets.
    const CSwarm& shown = view.Swarm();
    EXPECT_EQ(shown.m_particleCount, s.shape.particles);
    EXPECT_EQ(shown.m_targetCount, s.shape.targets);
    EXPECT_EQ(shown.m_spaceSize, s.shape.space);
    EXPECT_EQ(shown.Seed(), s.shape.seed);
    EXPECT_EQ(shown.Rules(), s.rules);
    CSwarm fresh(s.shape.particles, CSwarm::kDefaultDimensions, s.shape.targets, s.shape.space,
                 s.shape.seed, s.rules);
    fresh.Reset();
    // The sizes must agree before the first particles are compared. A failed ASSERT leaves this
    // helper only; the calling test goes on.
    ASSERT_EQ(shown.m_particles.size(), fresh.m_particles.size());
    EXPECT_EQ(shown.m_targets, fresh.m_targets);
    // Particles move as the iterations pass, so positions are compared just while the swarm is
    // still in iteration 0.
    if (shown.m_iteration == 0)
        EXPECT_EQ(shown.m_particles[0].position, fresh.m_particles[0].position);
}

// The dialog as the user sees it: its fields by id, its buttons by their words.
struct SettingsBox {
    // Borrowed: the box is wrapped inside the modal callback and used no longer than that.
    QWidget* box;
    QLineEdit* Field(SwarmSetting s) const
    {
        // Relies on the field ids running on from IDC_PARTICLES in enum order: Space, index 2, is
        // looked up as "item" followed by IDC_PARTICLES + 2.
        return box->findChild<QLineEdit*>(QStringLiteral("item%1").arg(IDC_PARTICLES + static_cast<int>(s)));
    }
    QString Problem() const { return box->findChild<QLabel*>(QStringLiteral("item%1").arg(IDC_SETTINGS_PROBLEM))->text(); }
    void Press(const char* words) const
    {
        // The words must match the button's text whole, with the ampersand of its shortcut, as in
        // "&Defaults".
        for (QPushButton* button : box->findChildren<QPushButton*>())
            if (button->text() == QLatin1String(words))
                button->click();
        // Lets whatever the click queued take effect before the caller looks at the dialog again.
        QApplication::processEvents();
    }
    SwarmSettingTexts Texts() const
    {
        SwarmSettingTexts texts;
        for (std::size_t i = 0; i < kSwarmSettingCount; ++i)
            texts[i] = Field(static_cast<SwarmSetting>(i))->text().toStdString();
        return texts;
    }
    void Type(const SwarmSettingTexts& texts) const
    {
        // Overwrites all the fields, so a bad value typed for one case does not linger into the
        // next.
        for (std::size_t i = 0; i < kSwarmSettingCount; ++i)
            Field(static_cast<SwarmSetting>(i))->setText(QString::fromStdString(texts[i]));
    }
};

using SettingsDialog = apptest::ProgramTest<>;

TEST_F(SettingsDialog, RefusesBadValuesNamingThemStaysOpenAndCancelChangesNothing)
{
    ASSERT_TRUE(Start());
    CPSOView* view = SwarmView();
    ASSERT_NE(view, nullptr);
    // A copy, not a reference, so it still holds the old state if the view's swarm changes.
    const CSwarm before = view->Swarm();
    bool allStayedOpen = true;
    QString title;
    // Armed before the command runs, since the checks after the command expect the dialog to have
    // come and gone.
    auto seen = apptest::WhenModalShown([&](QWidget* w) {
        const SettingsBox box{w};
        title = w->windowTitle();
        EXPECT_EQ(box.Texts(), TextsOf(SwarmSettings())) << "the swarm on show";
        EXPECT_EQ(box.Problem(), QString());
        EXPECT_EQ(w->focusWidget(), box.Field(SwarmSetting::Particles));
        for (const Refusal& c : kRefusals) {
            SCOPED_TRACE(c.text);
            box.Type(With(c.setting, c.text));
            box.Press("OK");
            allStayedOpen = allStayedOpen && w->isVisible();
            EXPECT_EQ(box.Problem(), QString::fromUtf8(c.message));
            // The focus moves to the field at fault, ready for the user to correct it.
            EXPECT_EQ(w->focusWidget(), box.Field(c.setting));
        }
        // Good values that differ from the defaults, so that Cancel has something to throw away.
        box.Type(TextsOf(Chosen()));
        box.Press("Cancel");
    });
    Frame().ExecuteCommand(ID_SWARM_SETTINGS);
    // The checks inside the callback prove nothing unless it ran, so this comes first.
    ASSERT_TRUE(**seen);
    EXPECT_EQ(title, QStringLiteral("Swarm Settings"));
    EXPECT_TRUE(allStayedOpen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(app.GetSwarmSettings(), SwarmSettings());
    EXPECT_EQ(view->Swarm().m_particleCount, before.m_particleCount);
    EXPECT_EQ(view->Swarm().m_targets, before.m_targets);
    EXPECT_EQ(view->Swarm().m_iteration, before.m_iteration);
    // Cancel must not even create the group in the file, which also shows that starting the
    // program writes no swarm entries.
    EXPECT_FALSE(ProgramSettings().childGroups().contains(QStringLiteral("Swarm")));
}

TEST_F(SettingsDialog, OkRestartsTheSwarmWithTheValuesAndKeepsThem)
{
    ASSERT_TRUE(Start());
    CPSOView* view = SwarmView();
    ASSERT_NE(view, nullptr);
    // Sets rotation going before the restart, so the later IsRotating check shows that a new swarm
    // leaves the view's own state alone.
    Frame().ExecuteCommand(ID_ROTATE);
    // The clock runs on into the swarm's next iterations, to show the restart begins anew.
    for (int tick = 0; tick < 201; ++tick)
        view->OnTimer(CPSOView::kAnimationTimer);
    ASSERT_EQ(view->Swarm().m_iteration, 1);
    const SwarmSettings chosen = Chosen();
    auto seen = apptest::WhenModalShown([&](QWidget* w) {
        const SettingsBox box{w};
        box.Type(TextsOf(chosen));
        box.Press("OK");
    });
    Frame().ExecuteCommand(ID_SWARM_SETTINGS);
    ASSERT_TRUE(**seen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(view, SwarmView()) << "the same view, with a new swarm";
    EXPECT_EQ(view->Swarm().m_iteration, 0);
    ExpectShowing(*view, chosen);
    EXPECT_TRUE(Playing(*view));
    EXPECT_TRUE(view->IsRotating());
    EXPECT_EQ(app.GetSwarmSettings(), chosen);

    // Kept at once, as the texts the dialog showed, and read back the same.
    QSettings settings = ProgramSettings();
    EXPECT_EQ(settings.value(QStringLiteral("Swarm/Particles")).toString(), QStringLiteral("50"));
    EXPECT_EQ(settings.value(QStringLiteral("Swarm/Space")).toString(), QStringLiteral("3.5"));
    EXPECT_EQ(settings.value(QStringLiteral("Swarm/MaxSpeed")).toString(), QStringLiteral("0.2"));
    const auto profile = app.OpenProfile(shell::ProfileAccess::Read);
    ASSERT_TRUE(profile);
    // Read back through the program's own loader as well, not just as raw entries.
    EXPECT_EQ(LoadSwarmSettings(profile.get(), kPlenty), chosen);

    // The dialog opens on what is on show now; Defaults fills in the program's own swarm,
    // and OK with it restarts that.
    SwarmSettingTexts shown, defaulted;
    seen = apptest::WhenModalShown([&](QWidget* w) {
        const SettingsBox box{w};
        shown = box.Texts();
        // Inertia 5 is outside 0 to 1, so OK leaves the box open with a problem showing, which
        // Defaults must then clear.
        box.Type(With(SwarmSetting::Inertia, "5"));
        box.Press("OK");
        box.Press("&Defaults");
        // Taken before OK, while the fields can still be read; the comparison waits until the
        // dialog has closed.
        defaulted = box.Texts();
        EXPECT_EQ(box.Problem(), QString()) << "the values' problem goes with them";
        box.Press("OK");
    });
    Frame().ExecuteCommand(ID_SWARM_SETTINGS);
    ASSERT_TRUE(**seen);
    EXPECT_EQ(shown, TextsOf(chosen));
    EXPECT_EQ(defaulted, TextsOf(SwarmSettings()));
    ExpectShowing(*view, SwarmSettings());
    // Defaults are written out like other values, replacing the 50 kept earlier instead of
    // removing the entry.
    EXPECT_EQ(ProgramSettings().value(QStringLiteral("Swarm/Particles")).toString(), QStringLiteral("200"));
}

TEST_F(SettingsDialog, TheNextStartShowsTheKeptSwarm)
{
    // Must come before Start, as the kept values are to shape the first swarm the program shows.
    StoreSwarm(TextsOf(Chosen()));
    ASSERT_TRUE(Start());
    ASSERT_NE(SwarmView(), nullptr);
    ExpectShowing(*SwarmView(), Chosen());
    // Being in iteration 0 also means that ExpectShowing did compare the first particle's
    // position.
    EXPECT_EQ(SwarmView()->Swarm().m_iteration, 0);
    EXPECT_EQ(app.GetSwarmSettings(), Chosen());
    EXPECT_TRUE(Playing(*SwarmView()));
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(SettingsDialog, DamagedKeptValuesGiveWayToTheirDefaultsEachAlone)
{
    SwarmSettingTexts texts = TextsOf(Chosen());
    texts[0] = "lots";      // particles
    texts[2] = "-1";        // space
    texts[4] = "nan";       // inertia
    texts[7] = "\x7f\x01";  // max speed
    StoreSwarm(texts);
    ASSERT_TRUE(Start());
    ASSERT_NE(SwarmView(), nullptr);
    SwarmSettings expected = Chosen();
    // Four values fall back; targets 7, seed 42, cognitive 1.5 and social 1.25 must come through
    // untouched.
    expected.shape.particles = SwarmSettings().shape.particles;
    expected.shape.space = SwarmSettings().shape.space;
    expected.rules.inertia = SwarmSettings().rules.inertia;
    // The default for the maximum speed is no limit at all, so the expected value is an empty
    // optional.
    expected.rules.maxSpeed.reset();
    ExpectShowing(*SwarmView(), expected);
    EXPECT_TRUE(messages.Messages().empty()) << "nothing to say: the defaults simply apply";
}

}  // namespace

namespace {

using TrailsCommand = apptest::ProgramTest<>;

// Swarm > Trails and its key: the view's trails, the item checked while they show; a new
// swarm from the dialog keeps them shown.
TEST_F(TrailsCommand, TheMenuItemAndCtrlTToggleTheViewsTrailsAndTheItemShowsIt)
{
    ASSERT_TRUE(Start());
    CPSOView* view = SwarmView();
    ASSERT_NE(view, nullptr);
    // Looks the item up afresh at each use, so no pointer to it is held across the commands and
    // the dialog.
    auto trailsItem = [this] { return MenuItems(2).at(1); };
    EXPECT_TRUE(trailsItem()->isEnabled());
    EXPECT_TRUE(trailsItem()->isCheckable());
    EXPECT_FALSE(trailsItem()->isChecked());
    EXPECT_FALSE(view->TrailsShown());

    trailsItem()->trigger();
    EXPECT_TRUE(view->TrailsShown());
    EXPECT_TRUE(trailsItem()->isChecked());

    // Shortcuts reach the active window, so the key presses must wait until the frame really is
    // active.
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    QTest::keyClick(&Frame(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_FALSE(view->TrailsShown());
    EXPECT_FALSE(trailsItem()->isChecked());
    // The second press turns trails back on, which the restart below needs in order to show that
    // they stay on.
    QTest::keyClick(&Frame(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(view->TrailsShown());

    for (int tick = 0; tick < 201; ++tick)
        view->OnTimer(CPSOView::kAnimationTimer);
    // Gives the old swarm's trail something kept, so the zero after the restart means it was
    // cleared.
    ASSERT_EQ(view->Trail().Kept(), 1);
    auto seen = apptest::WhenModalShown([](QWidget* w) {
        // Just the seed changes; the other fields keep what the dialog opened with, so OK has a
        // valid set to apply.
        w->findChild<QLineEdit*>(QStringLiteral("item%1").arg(IDC_SEED))->setText(QStringLiteral("5"));
        for (QPushButton* button : w->findChildren<QPushButton*>())
            if (button->text() == QLatin1String("OK"))
                button->click();
    });
    Frame().ExecuteCommand(ID_SWARM_SETTINGS);
    ASSERT_TRUE(**seen);
    EXPECT_EQ(view->Swarm().Seed(), 5u);
    EXPECT_TRUE(view->TrailsShown());
    EXPECT_EQ(view->Trail().Kept(), 0) << "the old swarm's trail goes with it";
    EXPECT_EQ(view->TrailMoves(), CPSOView::kDefaultTrailMoves);
}

}  // namespace
