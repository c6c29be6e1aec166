/* The one place where the stb libraries' implementations are compiled. stb_image reads BMP
   only (PNG and JPEG go to libpng and libjpeg-turbo) and refuses sides longer than 16384. */
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 16384
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
