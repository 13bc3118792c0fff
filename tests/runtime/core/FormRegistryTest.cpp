// SPDX-License-Identifier: MIT
// The window instances: one per class, a failed Load leaves none, an unloaded window is
// hidden, destroyed once its event is over and built afresh on the next reference.
#include "FakeServices.h"
#include "core/Runtime.h"
#include "forms/Form.h"

#include <QPointer>
#include <QtTest>

using namespace base;
using namespace core;
using namespace forms;
using testing_support::FakeServices;

namespace {

const FormDefinition kProbeDef{.settings = {.caption = "Probe", .clientWidth = 1500, .clientHeight = 1500},
                               .controls = {}};

// A window that counts its loads and can be told to fail the next one.
class Probe : public Form {
public:
    explicit Probe(Runtime &runtime) : Form(runtime, "Probe", kProbeDef) {}
    static inline int loads = 0;
    static inline bool failNextLoad = false;

protected:
    void Form_Load() override
    {
        ++loads;
        if (std::exchange(failNextLoad, false))
            throw RuntimeError(ErrorNumber::FileNotFound, QStringLiteral("probe"));
    }
};

class Other : public Form {
public:
    explicit Other(Runtime &runtime) : Form(runtime, "Other", kProbeDef) {}
};

struct Fixture {
    FakeServices fakes;
    Runtime runtime{AppInfo{.Title = QStringLiteral("Orvanto")}, fakes.take()};
    FormRegistry &forms = runtime.forms();
    Fixture() { Probe::loads = 0; }
};

} // namespace

class FormRegistryTest : public QObject {
    Q_OBJECT

private slots:
    void aFailedLoadLeavesNoInstanceAndTheNextReferenceLoadsAgain()
    {
        Fixture f;
        Probe::failNextLoad = true;
        QVERIFY_THROWS_EXCEPTION(RuntimeError, f.forms.get<Probe>());
        QCOMPARE(Probe::loads, 1);
        QVERIFY(!f.forms.isLoaded<Probe>());
        QVERIFY(f.forms.loaded().empty());

        Probe &probe = f.forms.get<Probe>();
        QCOMPARE(Probe::loads, 2);
        QCOMPARE(&f.forms.get<Probe>(), &probe); // loaded once, the same instance after
        QCOMPARE(Probe::loads, 2);
        QCOMPARE(f.forms.find<Probe>(), &probe);
    }

    void anUnloadedWindowIsHiddenDestroyedAfterItsEventAndBuiltAfresh()
    {
        Fixture f;
        f.forms.setStartup<Other>();
        Probe &first = f.forms.get<Probe>();
        Other &other = f.forms.get<Other>();
        QVERIFY(f.forms.isStartup(other));
        QVERIFY(!f.forms.isStartup(first));
        QCOMPARE(f.forms.loaded().size(), std::size_t{2});
        first.Show();
        const QPointer<Probe> gone(&first);

        f.forms.unload(first);
        QVERIFY(!gone->isVisible()); // hidden at once, still there while its event runs
        QVERIFY(!f.forms.isLoaded<Probe>());
        QCOMPARE(f.forms.loaded(), std::vector<Form *>{&other});
        QTRY_VERIFY(gone.isNull());

        Probe &fresh = f.forms.get<Probe>();
        QCOMPARE(Probe::loads, 2);
        QVERIFY(!fresh.isVisible());
        QCOMPARE(&f.forms.startup(), static_cast<Form *>(&other));
    }

    void hideAllHidesEveryWindowAndTheRuntimeDestroysThem()
    {
        QPointer<Probe> probe;
        QPointer<Other> other;
        {
            Fixture f;
            probe = &f.forms.get<Probe>();
            other = &f.forms.get<Other>();
            probe->Show();
            other->Show();
            f.forms.hideAll();
            QVERIFY(!probe->isVisible());
            QVERIFY(!other->isVisible());
            QVERIFY(f.forms.isLoaded<Probe>()); // hidden, not unloaded
        }
        QVERIFY(probe.isNull());
        QVERIFY(other.isNull());
    }
};

QTEST_MAIN(FormRegistryTest)
#include "FormRegistryTest.moc"
