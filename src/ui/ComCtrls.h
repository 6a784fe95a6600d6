// The common controls: status bar, range controls, page control, tree view and list view.
#pragma once

#include "ui/ComCtrlsListView.h"
#include "ui/ComCtrlsPageControl.h"
#include "ui/ComCtrlsRange.h"
#include "ui/ComCtrlsStatusBar.h"
#include "ui/ComCtrlsTreeView.h"
