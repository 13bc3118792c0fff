// SPDX-License-Identifier: MIT
// The images the program's windows ask of a picture once it is chosen, asked the way they ask
// them: the previews at their sizes in device pixels at a scale of 1 and of 2 ("Normal" and
// "2.7 x" 33 px, "Reducido" 17 px), the test window's picture box at natural size (and its
// image for that size at a scale of 2), the window icon's images up to 128 px. Header only, so
// that the fuzz targets, which link the pictures' room alone, ask what the tests and benchmarks
// ask.
#pragma once

#include "pictures/Picture.h"

#include <QImage>

#include <algorithm>
#include <vector>

class ShownImages {
public:
    static constexpr int kNormal = 33;      // "Normal", and the square "2.7 x" enlarges
    static constexpr int kReduced = 17;     // "Reducido"
    static constexpr int kWindowIcon = 128; // the window icon's largest side

    // Every image asked at one scale, in the order a choice asks them (the window icon first,
    // as the handler sets it before anything is drawn).
    static std::vector<QImage> atScale(const pictures::Picture &picture, int scale)
    {
        std::vector<QImage> images = picture.iconImages(kWindowIcon);
        images.push_back(picture.nearestForSquare(kNormal * scale).image);
        images.push_back(picture.nearestForSquare(kReduced * scale).image);
        const QImage &natural = picture.natural().image;
        images.push_back(
            scale == 1 ? natural : picture.nearestForSquare(scale * std::max(natural.width(), natural.height())).image);
        return images;
    }

    // Every image asked at a scale of 1 and of 2.
    static std::vector<QImage> of(const pictures::Picture &picture)
    {
        std::vector<QImage> images = atScale(picture, 1);
        for (const QImage &image : atScale(picture, 2))
            images.push_back(image);
        return images;
    }

    // The pixels of the distinct images among them, each counted once however many ask it.
    static qint64 pixels(const std::vector<QImage> &images)
    {
        std::vector<qint64> keys;
        qint64 total = 0;
        for (const QImage &image : images) {
            if (std::find(keys.begin(), keys.end(), image.cacheKey()) != keys.end())
                continue;
            keys.push_back(image.cacheKey());
            total += qint64{image.width()} * image.height();
        }
        return total;
    }
};
