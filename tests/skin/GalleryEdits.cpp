/*
 * Adds the edit family of gallery samples. Each sample pairs a name with a function that places
 * the control on a page, 120 wide at a given height and with some content. It also lists the
 * states the control is shown in and the style keys it is drawn from. Framed is the shared recipe
 * for controls with no content, shown normal, focused and disabled and drawn only from the control
 * border colour.
 */
#include "Gallery.h"

#include "skin/TAVComboBox.h"
#include "skin/TAVDBCtrls.h"
#include "skin/TAVMemo.h"
#include "skin/TAVThemes.h"
#include "skin/TAVURLLabel.h"

using enum TGalleryState;

namespace {
// A framed edit control: its look comes from the style's border colour.
template <class T> TGallerySample Framed(const char* name, int height) {
    // Captures height by value, because the lambda runs later when the page is built.
    return TGallerySample(name, [height](TForm* page) { return GalleryControl<T>(page, 120, height); })
        .In({Normal, Focused, Disabled})
        .DrawnFrom({tavkey::ControlBorderColor});
}
} // namespace

// Samples are added in the order they are pushed.
VMR_GALLERY_FAMILY(Edits) {
    samples.push_back(TGallerySample("TtavMemo",
                                     [](TForm* page) {
                                         auto* memo = GalleryControl<TtavMemo>(page, 120, 44);
                                         memo->Lines()->Add("Prima riga");
                                         memo->Lines()->Add("Seconda riga");
                                         return memo;
                                     })
                          .In({Normal, Focused, Disabled})
                          .DrawnFrom({tavkey::ControlBorderColor}));
    // The same memo centred, with the second line shorter so that the centring shows; it is shown
    // only normal and focused.
    samples.push_back(TGallerySample("TtavMemo centred",
                                     [](TForm* page) {
                                         auto* memo = GalleryControl<TtavMemo>(page, 120, 44);
                                         memo->SetAlignment(taCenter);
                                         memo->Lines()->Add("Prima riga");
                                         memo->Lines()->Add("Seconda");
                                         return memo;
                                     })
                          .In({Normal, Focused})
                          .DrawnFrom({tavkey::ControlBorderColor}));
    // The combo box is the only sample here also shown hovered and drawn from the form background
    // colour. Item 0 is selected so its text appears.
    samples.push_back(TGallerySample("TtavComboBox",
                                     [](TForm* page) {
                                         auto* combo = GalleryControl<TtavComboBox>(page, 120, 21);
                                         combo->Items()->Add("Mago");
                                         combo->SetItemIndex(0);
                                         return combo;
                                     })
                          .In({Normal, Hovered, Focused, Disabled})
                          .DrawnFrom({tavkey::ControlBorderColor, tavkey::FormBackgroundColor}));
    samples.push_back(Framed<TtavDBEdit>("TtavDBEdit", 21));
    samples.push_back(Framed<TtavDBMemo>("TtavDBMemo", 44));
    samples.push_back(Framed<TtavDBLookupListBox>("TtavDBLookupListBox", 56));
    // The URL label has no DrawnFrom keys and is shown normal, hovered and disabled.
    samples.push_back(TGallerySample("TtavURLLabel",
                                     [](TForm* page) {
                                         auto* label = GalleryControl<TtavURLLabel>(page, 120, 16);
                                         label->SetCaption("Sito dell'autore");
                                         return label;
                                     })
                          .In({Normal, Hovered, Disabled})
                          .Showing({Hovered}));
}
