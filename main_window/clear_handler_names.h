#pragma once
// The name of a captured-text row's clear handler. The 15th clear button of that
// page has always been list_Button15x, so its handler is list_Button15xClick; every
// other row's is list_ButtonNN_xClick. VANTREL_LIST_CLEAR_CLICK(NN) gives the right
// one for a row of VANTREL_SLOT_ROWS: a row of 15 turns the probe into two
// arguments, which moves the exception into the second place.
#define VANTREL_LIST_CLEAR_CLICK(NN) VANTREL_CLEAR_PICK_(VANTREL_CLEAR_ROW15_PROBE_##NN, list_Button##NN##_xClick)
#define VANTREL_CLEAR_ROW15_PROBE_15 ~, list_Button15xClick
#define VANTREL_CLEAR_PICK_(probe, usual) VANTREL_CLEAR_SECOND_(probe, usual, ~)
#define VANTREL_CLEAR_SECOND_(...) VANTREL_CLEAR_SECOND_OF_(__VA_ARGS__)
#define VANTREL_CLEAR_SECOND_OF_(first, second, ...) second
