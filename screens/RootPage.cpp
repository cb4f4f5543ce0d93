#include "screens/RootPage.h"

#include "screens/HomePage.h"

std::shared_ptr<Platform::Forms::Page> CreateRootPage() { return std::make_shared<HomePage>(); }
