#pragma once
// The form toolkit's controls: the core that every control shares and each kind
// of control in a header of its own. Include a kind's header where that is all
// a source needs.
#include "vantrel/forms/button.h"
#include "vantrel/forms/combo_box.h"
#include "vantrel/forms/core.h"
#include "vantrel/forms/edit.h"
#include "vantrel/forms/label.h"
#include "vantrel/forms/page_control.h"
#include "vantrel/forms/panel.h"
#include "vantrel/forms/popup_menu.h"
#include "vantrel/forms/scroll_box.h"
