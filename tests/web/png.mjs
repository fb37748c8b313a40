// Reads the PNGs the browser writes (8-bit RGB or RGBA, not interlaced) into pixels.
import { inflateSync } from "node:zlib";

export class PNG {
  static read(buffer) {
    let offset = 8, width = 0, height = 0, channels = 0;
    const data = [];
    while (offset < buffer.length) {
      const length = buffer.readUInt32BE(offset);
      const type = buffer.toString("latin1", offset + 4, offset + 8);
      const body = buffer.subarray(offset + 8, offset + 8 + length);
      if (type === "IHDR") {
        width = body.readUInt32BE(0);
        height = body.readUInt32BE(4);
        if (body[8] !== 8 || body[12] !== 0) throw new Error("only 8-bit, non-interlaced PNGs");
        channels = { 2: 3, 6: 4 }[body[9]];
        if (!channels) throw new Error(`PNG colour type ${body[9]} not read`);
      } else if (type === "IDAT") {
        data.push(body);
      }
      offset += 12 + length;
    }
    return new PNG(width, height, channels, unfilter(inflateSync(Buffer.concat(data)), width, height, channels));
  }

  constructor(width, height, channels, pixels) {
    Object.assign(this, { width, height, channels, pixels });
  }

  // [r, g, b] at a pixel, rows from the top.
  at(x, y) {
    x = Math.min(Math.max(x, 0), this.width - 1);
    y = Math.min(Math.max(y, 0), this.height - 1);
    const i = (y * this.width + x) * this.channels;
    return [this.pixels[i], this.pixels[i + 1], this.pixels[i + 2]];
  }
}

function unfilter(raw, width, height, channels) {
  const stride = width * channels;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = value & 255;
    }
  }
  return out;
}
