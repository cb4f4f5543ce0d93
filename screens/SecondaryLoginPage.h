#pragma once

#include "platform/forms/ContentPage.h"

// The secondary area's sign-in screen, which the home hub opens. FIXME: an empty page until its screen is built on the page kit (see
// screens/HomePage for the shape).
class SecondaryLoginPage : public Platform::Forms::ContentPage {};
