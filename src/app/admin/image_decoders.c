/* Outside PNG and JPEG files decoded to RGBA by libpng and libjpeg-turbo. Each decoder reports
 * an error by longjmp back to the one function here that called setjmp: that function has
 * no locals of its own, and everything the error path needs lives in a job the caller owns. */
#include "app/admin/image_decoders.h"

#include <stdio.h> /* before jpeglib.h, which needs FILE */
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
#include <setjmp.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

void free_decoded_image(struct decoded_image* image) {
  free(image->pixels);
  image->pixels = NULL;
}

static void copy_message(struct decoded_image* out, const char* text) {
  snprintf(out->message, sizeof out->message, "%s", text ? text : "");
}

static int ends_with(const char* text, const char* end) {
  size_t n = strlen(text), m = strlen(end);
  return n >= m && memcmp(text + n - m, end, m) == 0;
}

/* --- PNG ------------------------------------------------------------------------------- */

/* Compressed image data libpng may still read once every row is in: the end of the stream
 * and its checksum take a few bytes; more is data the image has no room for, and inflating
 * all of it (a thousand bytes out for each one in) would take as long as the file is big. */
enum { PNG_AFTER_ROWS_MAX = 64 * 1024 };

struct logo_png {
  const unsigned char* data;
  size_t size, pos;
  int max_side;
  png_structp png;
  png_infop info;
  png_bytepp rows;
  int chunks;                 /* chunk headers handed out */
  unsigned char type[4];      /* the last one's type, */
  size_t data_at;             /* where its data begins */
  int have_size;              /* IHDR's size was read: out->width, out->height */
  int reading_rows;
  size_t after_rows;          /* image data read after the last row */
  int too_much;               /* libpng warned of data beyond the image */
  struct decoded_image* out;
};

static uint32_t be32(const unsigned char* b) {
  return (uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | (uint32_t)b[3];
}

static void logo_png_fail(png_structp png, struct logo_png* j, enum image_fault fault) {
  j->out->fault = fault;
  png_error(png, "refused");
}

/* libpng's own refusals, in the terms the program uses where there are such. */
static void logo_png_classify(struct logo_png* j, const char* message) {
  struct decoded_image* out = j->out;
  copy_message(out, message);
  if (j->have_size && memcmp(j->type, "IHDR", 4) == 0 && (out->width == 0 || out->height == 0))
    out->fault = IMAGE_BAD_SIZE;
  else if (j->have_size && memcmp(j->type, "IHDR", 4) == 0 &&
           (out->width > (unsigned long)j->max_side || out->height > (unsigned long)j->max_side))
    out->fault = IMAGE_TOO_LARGE;
  else if (strcmp(message, "Invalid IHDR data") == 0)
    out->fault = IMAGE_BAD_HEADER;
  else if (strcmp(message, "IHDR: invalid") == 0)
    out->fault = IMAGE_NO_HEADER;
  else if (strcmp(message, "Not enough image data") == 0 || strcmp(message, "IEND: out of place") == 0)
    out->fault = IMAGE_TOO_LITTLE_DATA;
  else if (strstr(message, "memory")) /* none to be had, or above png_set_chunk_malloc_max */
    out->fault = IMAGE_NO_MEMORY;
  else
    out->fault = IMAGE_DECODER;
}

static void logo_png_error(png_structp png, png_const_charp message) {
  struct logo_png* j = (struct logo_png*)png_get_error_ptr(png);
  if (j->out->fault == IMAGE_OK) logo_png_classify(j, message);
  png_longjmp(png, 1);
}

static void logo_png_warning(png_structp png, png_const_charp message) {
  struct logo_png* j = (struct logo_png*)png_get_error_ptr(png);
  if (ends_with(message, "Extra compressed data") || ends_with(message, "Too much image data")) j->too_much = 1;
}

/* The file as libpng reads it: it knows where the file ends, so a chunk that declares more
 * than is left is refused at its header, and it watches the image data read after the rows. */
static void logo_png_read(png_structp png, png_bytep into, size_t n) {
  struct logo_png* j = (struct logo_png*)png_get_io_ptr(png);
  png_uint_32 where = png_get_io_state(png) & PNG_IO_MASK_LOC;
  if (n > j->size - j->pos) logo_png_fail(png, j, IMAGE_TRUNCATED);
  memcpy(into, j->data + j->pos, n);
  j->pos += n;
  if (where == PNG_IO_CHUNK_HDR && n == 8) {
    uint32_t length = be32(into);
    size_t left = j->size - j->pos;
    memcpy(j->type, into + 4, 4);
    j->data_at = j->pos;
    if (length > left || left - length < 4) { /* its data and CRC */
      memcpy(j->out->chunk, into + 4, 4);
      j->out->chunk_length = length;
      logo_png_fail(png, j, IMAGE_CHUNK_TOO_LONG);
    }
    if (j->chunks++ == 0 && memcmp(j->type, "IHDR", 4) != 0) logo_png_fail(png, j, IMAGE_NO_HEADER);
  } else if (where == PNG_IO_CHUNK_DATA && memcmp(j->type, "IHDR", 4) == 0 && j->pos - n == j->data_at && n >= 8) {
    j->out->width = be32(into);
    j->out->height = be32(into + 4);
    j->have_size = 1;
  } else if (where == PNG_IO_CHUNK_DATA && j->reading_rows && memcmp(j->type, "IDAT", 4) == 0) {
    /* libpng is past the last row once the last pass or the last row has ended. */
    int interlaced = png_get_interlace_type(png, j->info) != PNG_INTERLACE_NONE;
    int done = interlaced ? png_get_current_pass_number(png) >= 7
                          : png_get_current_row_number(png) >= png_get_image_height(png, j->info);
    if (done) {
      j->after_rows += n;
      if (j->after_rows > PNG_AFTER_ROWS_MAX) logo_png_fail(png, j, IMAGE_TOO_MUCH_DATA);
    }
  }
}

static void logo_png_run(struct logo_png* j) {
  png_structp png = j->png;
  png_infop info = j->info;
  png_uint_32 w, h, y;
  png_set_read_fn(png, j, logo_png_read);
  png_set_user_limits(png, (png_uint_32)j->max_side, (png_uint_32)j->max_side);
  /* Nothing but the pixels is used: every chunk but the header, palette, transparency and
   * image data is read past, never inflated or kept. */
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, NULL, -1);
  png_set_chunk_cache_max(png, 128);
  png_set_chunk_malloc_max(png, 1u << 20);
  /* As lenient as the decoder before it: a wrong checksum, or a zlib header that asks for too
   * small a window, still shows the picture. */
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
  png_set_option(png, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);

  png_read_info(png, info);
  w = png_get_image_width(png, info);
  h = png_get_image_height(png, info);
  j->out->width = w;
  j->out->height = h;
  png_set_expand(png); /* palette and grey under 8 bits to 8 bits, transparency to alpha */
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  (void)png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != (size_t)w * 4) {
    copy_message(j->out, "unexpected row size");
    j->out->fault = IMAGE_DECODER;
    return;
  }
  /* Sides of at most max_side: the buffer is a few tens of MB at most, taken from the system
   * only as rows are written. */
  j->out->pixels = (unsigned char*)malloc((size_t)w * h * 4);
  j->rows = (png_bytepp)malloc(sizeof(png_bytep) * h);
  if (!j->out->pixels || !j->rows) {
    j->out->fault = IMAGE_NO_MEMORY;
    return;
  }
  for (y = 0; y < h; ++y) j->rows[y] = j->out->pixels + (size_t)y * w * 4;
  j->reading_rows = 1;
  png_read_image(png, j->rows);
  png_read_end(png, NULL); /* through IEND: a file cut after its image data is refused */
  if (j->too_much) j->out->fault = IMAGE_TOO_MUCH_DATA;
}

static int logo_png_guarded(struct logo_png* j) {
  if (setjmp(png_jmpbuf(j->png))) return 0;
  logo_png_run(j);
  return 1;
}

void decode_png_rgba(const unsigned char* data, size_t size, int max_side, struct decoded_image* out) {
  struct logo_png j;
  memset(out, 0, sizeof *out);
  memset(&j, 0, sizeof j);
  j.data = data;
  j.size = size;
  j.max_side = max_side;
  j.out = out;
  j.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &j, logo_png_error, logo_png_warning);
  j.info = j.png ? png_create_info_struct(j.png) : NULL;
  if (!j.info) {
    out->fault = IMAGE_NO_MEMORY;
  } else if (!logo_png_guarded(&j) && out->fault == IMAGE_OK) {
    out->fault = IMAGE_DECODER;
  }
  png_destroy_read_struct(&j.png, &j.info, NULL);
  free(j.rows);
  if (out->fault != IMAGE_OK) free_decoded_image(out);
}

/* --- JPEG ------------------------------------------------------------------------------ */

/* A progressive or multi-scan file keeps every block's coefficients until its last scan:
 * 128 bytes a block, up to 4 components of 4096 × 4096 pixels are 128 MiB. */
#define JPEG_MAX_MEMORY (160L * 1024 * 1024)
/* Encoders write at most a few dozen scans; each scan of a hostile file may go over every
 * block of the image again. */
enum { JPEG_MAX_SCANS = 100 };

struct logo_jpeg {
  struct jpeg_error_mgr err; /* first: libjpeg hands back a pointer to it */
  struct jpeg_progress_mgr progress;
  struct jpeg_decompress_struct cinfo;
  jmp_buf jump;
  const unsigned char* data;
  size_t size;
  int max_side;
  struct decoded_image* out;
};

static void logo_jpeg_classify(struct logo_jpeg* j, j_common_ptr cinfo) {
  struct decoded_image* out = j->out;
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  copy_message(out, text);
  switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF: out->fault = IMAGE_TRUNCATED; break;
    case JWRN_HIT_MARKER: out->fault = IMAGE_TOO_LITTLE_DATA; break;
    case JERR_EMPTY_IMAGE: out->fault = IMAGE_BAD_SIZE; break;
    case JERR_IMAGE_TOO_BIG:
      out->fault = IMAGE_TOO_LARGE;
      out->width = j->cinfo.image_width;
      out->height = j->cinfo.image_height;
      break;
    case JERR_OUT_OF_MEMORY:
    case JERR_NO_BACKING_STORE: out->fault = IMAGE_NO_MEMORY; break; /* above JPEG_MAX_MEMORY */
    default: out->fault = IMAGE_DECODER; break;
  }
}

static void logo_jpeg_error_exit(j_common_ptr cinfo) {
  struct logo_jpeg* j = (struct logo_jpeg*)cinfo->err;
  if (j->out->fault == IMAGE_OK) logo_jpeg_classify(j, cinfo);
  longjmp(j->jump, 1);
}

/* Warnings about the data are refusals, as with the decoder before: a cut file, a scan
 * short of its blocks, a bad code. Those about what surrounds the image are not. */
static void logo_jpeg_emit(j_common_ptr cinfo, int level) {
  if (level >= 0) return; /* trace messages */
  switch (cinfo->err->msg_code) {
    case JWRN_EXTRANEOUS_DATA: /* bytes between markers */
    case JWRN_ADOBE_XFORM:
    case JWRN_JFIF_MAJOR:
    case JWRN_BOGUS_ICC: cinfo->err->num_warnings++; return;
    default: logo_jpeg_error_exit(cinfo);
  }
}

static void logo_jpeg_output(j_common_ptr cinfo) { (void)cinfo; } /* nothing goes to stderr */

static void logo_jpeg_progress(j_common_ptr cinfo) {
  struct logo_jpeg* j = (struct logo_jpeg*)cinfo->err;
  if (j->cinfo.input_scan_number > JPEG_MAX_SCANS) {
    j->out->fault = IMAGE_TOO_MUCH_DATA;
    longjmp(j->jump, 1);
  }
}

/* Adobe's CMYK, as its files hold it (inverted): each colour times black. */
static unsigned char times_black(unsigned x, unsigned k) {
  unsigned t = x * k + 128;
  return (unsigned char)((t + (t >> 8)) >> 8);
}

static void logo_jpeg_run(struct logo_jpeg* j) {
  j_decompress_ptr cinfo = &j->cinfo;
  struct decoded_image* out = j->out;
  size_t stride;
  int cmyk;
  jpeg_create_decompress(cinfo);
  cinfo->mem->max_memory_to_use = JPEG_MAX_MEMORY;
  cinfo->progress = &j->progress;
  jpeg_mem_src(cinfo, j->data, (unsigned long)j->size);
  jpeg_read_header(cinfo, TRUE);
  out->width = cinfo->image_width;
  out->height = cinfo->image_height;
  if (out->width > (unsigned long)j->max_side || out->height > (unsigned long)j->max_side) {
    out->fault = IMAGE_TOO_LARGE;
    return;
  }
  cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(cinfo);
  if (cinfo->output_components != 4 || cinfo->output_width != cinfo->image_width ||
      cinfo->output_height != cinfo->image_height) {
    copy_message(out, "unexpected output format");
    out->fault = IMAGE_DECODER;
    return;
  }
  stride = (size_t)out->width * 4;
  out->pixels = (unsigned char*)malloc(stride * out->height);
  if (!out->pixels) {
    out->fault = IMAGE_NO_MEMORY;
    return;
  }
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = out->pixels + (size_t)cinfo->output_scanline * stride;
    jpeg_read_scanlines(cinfo, &row, 1);
  }
  /* The rest of the file after the last row is not read: what follows the image is no
   * reason to refuse it. */
  if (cmyk) {
    size_t i, n = (size_t)out->width * out->height;
    for (i = 0; i < n; ++i) {
      unsigned char* p = out->pixels + i * 4;
      unsigned k = p[3];
      p[0] = times_black(p[0], k);
      p[1] = times_black(p[1], k);
      p[2] = times_black(p[2], k);
      p[3] = 255;
    }
  }
}

/* A marker segment before the first scan whose declared length runs past the end of the
 * file. libjpeg reads on into what follows and refuses the file for whatever it finds
 * there; this names the segment instead. */
static int overlong_jpeg_segment(const unsigned char* b, size_t size, struct decoded_image* out) {
  size_t pos = 2;
  while (pos < size && b[pos] == 0xFF) {
    unsigned marker;
    size_t length;
    while (pos < size && b[pos] == 0xFF) ++pos; /* fill bytes */
    if (pos >= size) return 0;
    marker = b[pos++];
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue; /* no length */
    if (marker == 0xD9 || size - pos < 2) return 0;
    length = (size_t)b[pos] << 8 | b[pos + 1];
    if (length < 2 || length > size - pos) {
      char name[8];
      snprintf(name, sizeof name, "FF%02X", marker);
      memcpy(out->chunk, name, 4);
      out->chunk_length = length;
      return 1;
    }
    if (marker == 0xDA) return 0; /* the coded data follows */
    pos += length;
  }
  return 0;
}

static int logo_jpeg_guarded(struct logo_jpeg* j) {
  if (setjmp(j->jump)) return 0;
  logo_jpeg_run(j);
  return 1;
}

void decode_jpeg_rgba(const unsigned char* data, size_t size, int max_side, struct decoded_image* out) {
  struct logo_jpeg* j = (struct logo_jpeg*)calloc(1, sizeof(struct logo_jpeg));
  memset(out, 0, sizeof *out);
  if (!j) {
    out->fault = IMAGE_NO_MEMORY;
    return;
  }
  j->data = data;
  j->size = size;
  j->max_side = max_side;
  j->out = out;
  j->cinfo.err = jpeg_std_error(&j->err);
  j->err.error_exit = logo_jpeg_error_exit;
  j->err.emit_message = logo_jpeg_emit;
  j->err.output_message = logo_jpeg_output;
  j->progress.progress_monitor = logo_jpeg_progress;
  if (!logo_jpeg_guarded(j) && out->fault == IMAGE_OK) out->fault = IMAGE_DECODER;
  if ((out->fault == IMAGE_TRUNCATED || out->fault == IMAGE_DECODER) && overlong_jpeg_segment(data, size, out))
    out->fault = IMAGE_CHUNK_TOO_LONG;
  jpeg_destroy_decompress(&j->cinfo);
  free(j);
  if (out->fault != IMAGE_OK) free_decoded_image(out);
}
