#pragma once

#include "platform/forms/ContentPage.h"

// The secondary area's menu, which the home hub opens. FIXME: an empty page until its screen is built on the page kit (see
// screens/HomePage for the shape).
class SecondaryMenuPage : public Platform::Forms::ContentPage {};
