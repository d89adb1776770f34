/*
 * Checks the list and then the key before touching the image, so a failed call leaves it
 * unchanged.
 */
#include "workflow/model/Canvas.h"

#include "workflow/model/Plexaran.h"

namespace plxr {

void ShowPicture(CanvasImage &image, const PictureList *list, const QString &key)
{
    if (!list)
        throw ObjectNotSetError();
    if (!list->Contains(key))
        throw korvale::Error(korvale::ErrorNumber::ElementNotFound);
    image.SetPicture(*list, key);
}

} // namespace plxr
