#pragma once

#include "platform/forms/ContentPage.h"

// The primary area's sign-in screen, which the home hub opens. FIXME: an empty page until its screen is built on the page kit (see
// screens/HomePage for the shape).
class LoginPage : public Platform::Forms::ContentPage {};
