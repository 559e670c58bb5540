#pragma once

#include "state/feeditem.h"

#include <QImage>
#include <QString>

class Rwini;

// The two pictures of the main window's news panel.
struct PanelPictures
{
    QImage news;   // row 13
    QImage advert; // row 14
};

// Which pictures the panel shows for the feed table: the downloaded ones. A
// downloaded picture that does not load is replaced by the shipped one and
// its link by a page of the product web site (written into the table);
// while the default feed is shown, the default feed's own pictures are used.
// The shipped pictures are those of the language in use (web/img/en/ in
// English).
PanelPictures ChoosePanelPictures(FeedTable &items, Rwini &ini, const QString &programFolder, const QString &webHost);
