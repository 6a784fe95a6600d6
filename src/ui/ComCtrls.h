// The common controls: status bar, range controls, tab control, page control, tree view and list view.
#pragma once

#include "ui/ComCtrlsListView.h"
#include "ui/ComCtrlsPageControl.h"
#include "ui/ComCtrlsTabControl.h"
#include "ui/ComCtrlsRange.h"
#include "ui/ComCtrlsStatusBar.h"
#include "ui/ComCtrlsTreeView.h"
