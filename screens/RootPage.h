#pragma once

#include "platform/forms/Page.h"

#include <memory>

// The page the app starts with, at the root of the application's navigation page: the home hub. Start-up asks
// this one factory for it (AppDelegate::SetRootPageFactory).
std::shared_ptr<Platform::Forms::Page> CreateRootPage();
