// The standard controls: label, edit, memo, list box, combo box, check box, radio button,
// group box, push button, scroll bar.
#pragma once

#include "ui/StdCtrlsButtons.h"
#include "ui/StdCtrlsComboBox.h"
#include "ui/StdCtrlsEdit.h"
#include "ui/StdCtrlsLabel.h"
#include "ui/StdCtrlsListBox.h"
#include "ui/StdCtrlsMemo.h"
#include "ui/StdCtrlsPushButton.h"
#include "ui/StdCtrlsScrollBar.h"
