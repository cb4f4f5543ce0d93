/*
 * Defines the picture's two properties, by default an empty source and AspectFit, and hands
 * visitors the image as its own type.
 */
#include "platform/forms/Image.h"

#include "platform/forms/ControlVisitor.h"
#include "platform/forms/PropertyDefinition.h"

namespace Platform::Forms {

void Image::Accept(ControlVisitor& visitor) { visitor.Visit(*this); }

FORMS_DEFINE_PROPERTY(Image, Source, ImageSource, ImageSource())
FORMS_DEFINE_PROPERTY(Image, Aspect, Forms::Aspect, Forms::Aspect::AspectFit)

} // namespace Platform::Forms
