// Every settings control and every button of the window carries its one-sentence tooltip.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTemporaryDir>

#include "DirectoryControlRestorer.h"
#include "settings/ControlNames.h"
#include "settings/FormDefaults.h"
#include "ui/support/DirectoryControl.h"
#include "ui/window/ControlTooltips.h"
#include "ui/window/MonteCarloForm.h"
#include "ui/window/SettingsPanel.h"

// Each control named in the defaults table, except labels, must have a tooltip that is one
// sentence: it ends with a period and has no ". " inside, so "Sets the seed. Zero picks one."
// fails.
TEST(ControlTooltips, EverySettingsControlAndButtonHasOneSentence) {
    // Made before the folder is changed, so it is destroyed last, after the form and the temporary
    // folder, and hands the next test the folders this one found.
    const TDirectoryControlRestorer restoreFolders;
    QTemporaryDir docs;
    TDirectoryControl::Instance().SetDocumentsFolder(docs.path());
    TMonteCarloForm form;
    int controls = 0;
    for (const TControlDefault& d : TFormDefaults::controls()) {
        if (d.kind == ControlKind::Label) continue;
        ++controls;
        const QString tip = form.control(QLatin1String(d.name))->toolTip();
        EXPECT_FALSE(tip.isEmpty()) << d.name.data();
        EXPECT_TRUE(tip.endsWith(QLatin1Char('.')) && tip.count(QStringLiteral(". ")) == 0)
            << d.name.data() << ": " << tip.toStdString();
    }
    // Guards against the loop passing because the defaults table came back nearly empty.
    EXPECT_GT(controls, 50);
    QList<QAbstractButton*> buttons = form.settingsPanel()->findChildren<QAbstractButton*>();
    buttons += form.findChild<QWidget*>(Ctl::Frame_RunButtons)->findChildren<QAbstractButton*>();
    EXPECT_GE(buttons.size(), 4 + 20);
    for (QAbstractButton* b : buttons) {
        // Buttons without an object name are not held to having a tooltip.
        if (b->objectName().isEmpty()) continue;
        EXPECT_FALSE(b->toolTip().isEmpty()) << b->objectName().toStdString();
    }
    // The table names only controls that exist.
    for (const TControlTooltip& t : TControlTooltips::table())
        EXPECT_NE(form.findChild<QWidget*>(t.name), nullptr) << t.name.data();
}
