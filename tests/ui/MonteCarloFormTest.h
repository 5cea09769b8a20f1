#pragma once
// The main window's tests: the shared window set-up, a click on a named button and the data
// folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLatin1String>
#include <QString>

#include "WindowTestFixture.h"
#include "support/ControlNamePrint.h"
#include "ui/support/DirectoryControl.h"
#include "ui/window/MonteCarloForm.h"

class MonteCarloFormTest : public TWindowTest {
  protected:
    static void click(TMonteCarloForm& form, QLatin1String name) {
        auto* b = qobject_cast<QAbstractButton*>(form.control(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }

    static QString dataFolder() { return TDirectoryControl::Instance().DataFolder(); }
};
