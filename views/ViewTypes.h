#pragma once

// Registers the reusable views with the UI framework's type registry under their class names, so that markup
// can name them (<PageHeaderView Title="..."/>). Called once at start-up, after the framework's Init;
// calling it again does no harm.
void RegisterViewTypes();
