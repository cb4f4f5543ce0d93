/*
 * Declares the picture view, whose accessors keep no fields but read and write through the
 * property system.
 */
#pragma once

#include "platform/forms/Enums.h"
#include "platform/forms/ImageSource.h"
#include "platform/forms/View.h"

namespace Platform::Forms {

// Shows a picture, fitted into its frame as Aspect says.
class Image : public View {
public:
    void Accept(ControlVisitor& visitor) override;

    Image() = default;

    static const BindableProperty& SourceProperty();
    static const BindableProperty& AspectProperty();

    ImageSource Source() const { return GetValue<ImageSource>(SourceProperty()); }
    void SetSource(ImageSource value) { SetValue(SourceProperty(), std::move(value)); }
    // The enum needs its Forms:: prefix here, because inside the class the plain name Aspect means
    // this method.
    Forms::Aspect Aspect() const { return GetValue<Forms::Aspect>(AspectProperty()); }
    void SetAspect(Forms::Aspect value) { SetValue(AspectProperty(), value); }
};

} // namespace Platform::Forms
