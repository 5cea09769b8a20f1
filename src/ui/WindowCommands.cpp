/*
 * The window becomes the QObject parent that frees these commands, and the owner their messages
 * open over.
 */
#include "WindowCommands.h"

#include <QWidget>

#include "GeneralUtilities.h"

TWindowCommands::TWindowCommands(QWidget* window) : QObject(window), m_owner(window) {}

void TWindowCommands::notAvailableYet() const {
    AVMessageDlg(QStringLiteral("not available yet"), MessageKind::Information, MsgButton::Abort,
                 m_owner);
}
