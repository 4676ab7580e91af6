/* PNG and JPEG files from outside (a picked logo, the one the server keeps) decoded to 8-bit
 * RGBA by libpng and libjpeg-turbo, each held to its limits before any pixel is decoded: the
 * largest side, the bytes of the file, the memory it may take. Written in C: both decoders
 * report errors by longjmp, which must cross no C++ frame. */
#pragma once
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum image_fault {
  IMAGE_OK = 0,
  IMAGE_TRUNCATED,       /* the file ends before the image does */
  IMAGE_CHUNK_TOO_LONG,  /* a PNG chunk declares more bytes than the file has left: chunk, chunk_length */
  IMAGE_NO_HEADER,       /* a PNG that does not begin with a whole IHDR chunk */
  IMAGE_BAD_SIZE,        /* no pixels across or down */
  IMAGE_TOO_LARGE,       /* a side above the limit: width, height as declared */
  IMAGE_BAD_HEADER,      /* a PNG header with a depth, colour type or method that does not exist */
  IMAGE_TOO_LITTLE_DATA, /* the data ends before the image's size is filled */
  IMAGE_TOO_MUCH_DATA,   /* more data than the image's size holds (also: too many JPEG scans) */
  IMAGE_NO_MEMORY,       /* above the memory limit, or none to be had */
  IMAGE_DECODER          /* any other refusal: the decoder's own text in message */
};

struct decoded_image {
  enum image_fault fault;
  unsigned long width, height; /* the image's size; with IMAGE_TOO_LARGE, the declared one */
  char chunk[4];               /* IMAGE_CHUNK_TOO_LONG: the chunk's type, as in the file */
  unsigned long chunk_length;  /* and the length it declares */
  char message[200];           /* IMAGE_DECODER: the decoder's text */
  unsigned char* pixels;       /* IMAGE_OK: width × height RGBA pixels, rows top to bottom */
};

/* Decodes a PNG (signature included) or a JPEG; sides above max_side are refused. The
 * result's pixels, when there are any, are freed with free_decoded_image. */
void decode_png_rgba(const unsigned char* data, size_t size, int max_side, struct decoded_image* out);
void decode_jpeg_rgba(const unsigned char* data, size_t size, int max_side, struct decoded_image* out);
void free_decoded_image(struct decoded_image* image);

#ifdef __cplusplus
}
#endif
