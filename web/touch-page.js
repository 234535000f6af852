// The game's page with touch (index.html loads this with touch.js once it
// knows of a touch screen): the controls follow what the game shows. A tap
// on the frame goes to the game, which finds the item there; on the menus
// the buttons hold the menus' states, in a match the areas hold player 1's
// forward and turns, and a record's name is typed in a field of the page.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  // What the game says it shows (smudgeclash_touch_mode), by number.
  const MODES = ['main', 'menu', 'screen', 'match', 'replay', 'name'];
  const VK = { up: 38, down: 40, left: 37, right: 39, back: 27, players: 113, space: 32, backspace: 8 };
  // The states the areas hold as themselves (smudgeclash_touch_hold):
  // player 1's in a match, the menus' on the other screens.
  const MATCH = { forward: 1, left: 2, right: 4 }, MENU = { select: 8, up: 16, down: 32, left: 64, right: 128 };
  const game = () => Module.smudgeclashGame;
  const key = (vk, down, shift) => Module.smudgeclashKey && Module.smudgeclashKey(vk, down, shift);
  let mode = '', keysDown = new Map(), sawKey = false;
  let held = 0;    // the states the fingers hold
  let typed = '';  // the name as the game has it

  const controls = SmudgeclashTouch.create($('touch-left'), $('touch-right'), fingersHold);

  function say() {
    const ways = ['touch'];
    if (sawKey || matchMedia('(any-pointer: fine)').matches) ways.push('keyboard');
    if (navigator.getGamepads) ways.push('a game controller');
    $('touch-ways').textContent = 'Play here by ' + ways.slice(0, -1).join(', ') + ' or ' + ways[ways.length - 1] + '.';
  }

  const sendHeld = (also = 0) => game() && Module._smudgeclash_touch_hold(game(), held | also);

  // What the fingers hold: player 1's forward and turns in a match, the
  // menus' states on other screens, and keys for the rest: Back, Players,
  // and all of them watching a replay, whose keys are presses (select
  // pauses: Space).
  function fingersHold(names) {
    held = 0;
    const keys = new Map();
    for (const name of names) {
      const states = mode === 'match' ? MATCH : mode === 'replay' ? {} : MENU;
      if (states[name]) held |= states[name];
      else if (mode !== 'match') keys.set(name, name === 'select' ? VK.space : VK[name]);
    }
    sendHeld();
    for (const [name, vk] of keysDown) {
      if (keys.has(name)) continue;
      keysDown.delete(name);
      key(vk, false);
    }
    for (const [name, vk] of keys) {
      if (keysDown.has(name)) continue;
      keysDown.set(name, vk);
      key(vk, true);
    }
  }

  const SHOWN = {
    main: ['menu', { hidden: ['back'], extra: [['players', 'Players']] }],
    menu: ['menu', { hidden: ['back'] }],
    screen: ['menu', {}],
    match: ['steer', {}],
    replay: ['menu', { labels: { up: 'Faster', down: 'Slower', left: '−10 s', right: '+10 s', select: 'Pause',
                                 back: 'Leave' } }],
    name: ['menu', { hidden: ['up', 'down', 'left', 'right', 'back'], labels: { select: 'OK' } }],
    ended: ['none', {}],
  };

  // Follows what the game shows, after each frame it draws.
  function follow() {
    const now = game() ? MODES[Module._smudgeclash_touch_mode(game())] || 'ended' : 'ended';
    if (now === mode) return;
    controls.releaseAll();
    if (mode === 'name') {
      $('touch-name-text').blur();
      $('touch-name-text').value = '';
      typed = '';
    }
    mode = now;
    controls.show(...SHOWN[mode]);
    $('touch-leave').hidden = mode !== 'match';
    $('touch-name').hidden = mode !== 'name';
  }

  // The name field: what it holds, typed into the game key by key.
  const tap = (vk, shift) => {
    key(vk, true, shift);
    key(vk, false);
  };
  $('touch-name-text').addEventListener('input', (event) => {
    const field = event.currentTarget;
    const name = field.value.replace(/[^0-9A-Za-z ]/g, '').slice(0, 15);
    if (field.value !== name) field.value = name;
    let same = 0;
    while (same < typed.length && typed[same] === name[same]) ++same;
    for (let i = typed.length; i > same; --i) tap(VK.backspace);
    for (const c of name.slice(same)) tap(c === ' ' ? VK.space : c.toUpperCase().charCodeAt(0), c >= 'A' && c <= 'Z');
    typed = name;
  });
  // The keyboard's Enter: a press of select, which the game takes in its
  // next tick even once let go.
  $('touch-name').addEventListener('submit', (event) => {
    event.preventDefault();
    $('touch-name-text').blur();
    sendHeld(MENU.select);
    sendHeld();
  });
  $('touch-leave').addEventListener('click', (event) => {
    event.currentTarget.blur();
    key(VK.back, true);
    key(VK.back, false);
  });
  // A key pressed: this device has a keyboard too.
  addEventListener('keydown', () => {
    if (sawKey) return;
    sawKey = true;
    say();
  });

  // A tap on the frame: a finger or pen put down and lifted in one place.
  let down = null;
  for (const canvas of [$('game'), $('view')]) {
    canvas.addEventListener('pointerdown', (event) => {
      if (event.pointerType !== 'mouse') down = { id: event.pointerId, x: event.clientX, y: event.clientY };
    });
    canvas.addEventListener('pointerup', (event) => {
      if (!down || down.id !== event.pointerId || !game()) return;
      const moved = Math.hypot(event.clientX - down.x, event.clientY - down.y);
      down = null;
      if (moved > 16) return;
      const box = SmudgeclashPage.frame().getBoundingClientRect();
      const x = Math.floor((event.clientX - box.left) * 640 / box.width);
      const y = Math.floor((event.clientY - box.top) * 480 / box.height);
      if (x >= 0 && y >= 0 && x < 640 && y < 480) Module._smudgeclash_tap(game(), x, y);
    });
  }

  // After the frame the game is drawing now: the mode it shows.
  const rows = Module.onCanvasRows;
  Module.onCanvasRows = (top, count) => {
    rows(top, count);
    queueMicrotask(follow);
  };

  say();
  follow();
})();
