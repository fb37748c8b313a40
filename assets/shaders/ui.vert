#version 300 es
// Screen-space UI quads in pixels, origin bottom left; the shape is evaluated in the element's own space.
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aRect;   // the element's rect in its local pixels: x, y, width, height
layout(location = 4) in vec2 aShape;  // corner radius in local pixels; y = 1 marks a text glyph
layout(location = 5) in vec2 aLocal;  // this corner in the element's local pixels

uniform vec2 uScreen;

out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vRect;
flat out vec2 vShape;

void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vRect = aRect;
    vShape = aShape;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
