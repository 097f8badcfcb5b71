#pragma once
// A framework bitmap: an image loaded from a file or memory, transformed and
// drawn into a drawing area. Works on the calling thread.

#include "vordix/Rectangle.h"

#include <cstddef>
#include <memory>

class VORDIX_BITMAP;
class VORDIX_FILE;
class VORDIX_ZEICHENBEREICH;

class VORDIX_BITMAP_imp {
public:
    virtual ~VORDIX_BITMAP_imp() = default;
    virtual bool load(const VORDIX_FILE& file) = 0;
    // The size of the picture a file holds, read from its header without
    // loading it; false when the file holds no picture the platform knows.
    virtual bool readSize(const VORDIX_FILE&, int&, int&) const { return false; }
    virtual bool loadFromData(const unsigned char* data, std::size_t size) = 0;
    // This image from the source's rectangle, on a canvas of the given size.
    virtual bool createTransformed(const VORDIX_BITMAP& source, int x, int y, int width, int height, int canvasWidth,
                                   int canvasHeight) = 0;
    virtual bool save(const VORDIX_FILE& file) = 0;
    virtual void unload() = 0;
    virtual void draw(VORDIX_ZEICHENBEREICH& area, int x, int y) = 0;
    virtual void drawRotated(VORDIX_ZEICHENBEREICH& area, int x, int y, int width, int height, float angle) = 0;
    virtual void drawWithTransparency(VORDIX_ZEICHENBEREICH& area, int x, int y, int width, int height, float alpha,
                                      float angle) = 0;
    virtual void drawWithoutRotation(VORDIX_ZEICHENBEREICH& area, int x, int y, int width, int height) = 0;
    virtual bool isLoaded() const = 0;
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    // The part of the picture that shows, a faint shadow's edge aside (the
    // whole of it unless the platform looks).
    virtual RECTANGLE opaqueRect() const { return {0, 0, getWidth(), getHeight()}; }
};

class VORDIX_BITMAP {
public:
    // The largest image file read: a picture of 30 million pixels stored
    // without compression at four bytes a pixel still fits. A larger file
    // is refused before it is read.
    static constexpr std::size_t MAX_FILE_BYTES = std::size_t{128} << 20;

    VORDIX_BITMAP();
    virtual ~VORDIX_BITMAP();
    VORDIX_BITMAP(const VORDIX_BITMAP&) = delete;
    VORDIX_BITMAP& operator=(const VORDIX_BITMAP&) = delete;

    // The three loaders drop a loaded image first.
    bool load(const VORDIX_FILE& file);
    // The size of a file's picture from its header (see VORDIX_BITMAP_imp).
    bool readSize(const VORDIX_FILE& file, int& width, int& height) const;
    bool loadFromData(const unsigned char* data, std::size_t size);
    bool createTransformed(const VORDIX_BITMAP& source, int x, int y, int width, int height, int canvasWidth,
                           int canvasHeight);
    // This bitmap as the source's whole image on a canvas of swapped size
    // (height × width): the source turned by a quarter.
    bool createQuarterTurnOf(const VORDIX_BITMAP& source);
    bool save(const VORDIX_FILE& file);
    void unload();

    void draw(VORDIX_ZEICHENBEREICH& area, int x, int y);
    void drawRotated(VORDIX_ZEICHENBEREICH& area, int x, int y, int width, int height, float angle);
    void drawWithTransparency(VORDIX_ZEICHENBEREICH& area, int x, int y, int width, int height, float alpha,
                              float angle);
    void drawWithoutRotation(VORDIX_ZEICHENBEREICH& area, int x, int y, int width, int height);

    bool isLoaded() const;
    int getWidth() const;
    int getHeight() const;
    RECTANGLE opaqueRect() const;

    VORDIX_BITMAP_imp* implementor() const { return imp_.get(); }

private:
    std::unique_ptr<VORDIX_BITMAP_imp> imp_;
};
