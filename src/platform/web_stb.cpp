// The web build's stb: Debian ships the libraries as headers (with their implementations) and as a
// host library; the browser build compiles the implementations the platform uses here, once.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
// Without STB_VORBIS_HEADER_ONLY the header brings its implementation.
#include <stb_vorbis.h>
